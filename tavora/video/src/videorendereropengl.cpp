// The YUV renderer.
#include "videorendereropengl.h"

#include "kxvideoframe.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QtDebug>

namespace {

const char *const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTextureCoord;
varying vec2 vTextureCoord;
void main()
{
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vTextureCoord = aTextureCoord;
}
)";

// BT.601 limited range, as the engine's decoders give it.
const char *const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTextureCoord;
uniform sampler2D Ytex;
uniform sampler2D Utex;
uniform sampler2D Vtex;
void main()
{
    float y = 1.1643 * (texture2D(Ytex, vTextureCoord).r - 0.0625);
    float u = texture2D(Utex, vTextureCoord).r - 0.5;
    float v = texture2D(Vtex, vTextureCoord).r - 0.5;
    gl_FragColor = vec4(clamp(vec3(y + 1.5958 * v, y - 0.39173 * u - 0.81290 * v, y + 2.017 * u), 0.0, 1.0), 1.0);
}
)";

// The frame's corners in texture space (row 0 first), in the order lower left, lower right,
// upper right, upper left of the upright picture.
const float kUpright[4][2] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};

} // namespace

VideoRendererOpenGL::VideoRendererOpenGL(int width, int height, double devicePixelRatio)
    : m_devicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
{
    setViewport(width, height);
}

VideoRendererOpenGL::~VideoRendererOpenGL()
{
    releaseGL();
    qDebug() << "video renderer" << static_cast<const void *>(this) << "destroyed";
}

int VideoRendererOpenGL::initialise(int width, int height)
{
    if (m_program)
        return 0;
    initializeOpenGLFunctions();
    auto program = std::make_unique<QOpenGLShaderProgram>();
    const bool linked = program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
                        program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) &&
                        program->link();
    if (!linked) {
        qWarning() << "video renderer: the shaders do not link:" << program->log();
        return -1;
    }
    m_program = std::move(program);
    glGenTextures(3, m_textures);
    m_textureWidth = m_textureHeight = -1;
    m_verticesDirty = true;
    setViewport(width, height);
    return 0;
}

void VideoRendererOpenGL::releaseGL()
{
    if (m_textures[0] && QOpenGLContext::currentContext())
        glDeleteTextures(3, m_textures);
    m_textures[0] = m_textures[1] = m_textures[2] = 0;
    m_program.reset();
}

void VideoRendererOpenGL::setViewport(int width, int height)
{
    const int viewportWidth = static_cast<int>(width * m_devicePixelRatio);
    const int viewportHeight = static_cast<int>(height * m_devicePixelRatio);
    if (viewportWidth == m_viewportWidth && viewportHeight == m_viewportHeight)
        return;
    m_viewportWidth = viewportWidth;
    m_viewportHeight = viewportHeight;
    m_verticesDirty = true;
}

void VideoRendererOpenGL::setRotation(int rotation, bool mirrored)
{
    if (rotation != 90 && rotation != 180 && rotation != 270)
        rotation = 0;
    if (rotation == m_rotation && mirrored == m_mirrored)
        return;
    m_rotation = rotation;
    m_mirrored = mirrored;
    m_verticesDirty = true;
}

void VideoRendererOpenGL::setupTextures(int width, int height)
{
    const int sizes[3][2] = {{width, height}, {width / 2, height / 2}, {width / 2, height / 2}};
    for (int plane = 0; plane < 3; ++plane) {
        glActiveTexture(GL_TEXTURE0 + plane);
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, sizes[plane][0], sizes[plane][1], 0, GL_LUMINANCE,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    m_textureWidth = width;
    m_textureHeight = height;
    m_verticesDirty = true;
}

void VideoRendererOpenGL::updateVertices()
{
    // The picture turned by (rotation - 180) degrees clockwise: screen corner i shows the upright
    // picture's corner i + quarter turns.
    const int turns = ((m_rotation + 180) % 360) / 90;
    for (int corner = 0; corner < 4; ++corner) {
        const int source = (corner + turns) % 4;
        const int target = m_mirrored ? (corner ^ 1) : corner;   // 0<->1 and 2<->3: left and right swapped
        m_vertices[target][2] = kUpright[source][0];
        m_vertices[target][3] = kUpright[source][1];
    }

    // Fill: keep the frame's aspect and let the overflowing axis reach beyond the view.
    const bool quarter = turns % 2 == 1;
    const float frameWidth = quarter ? m_textureHeight : m_textureWidth;
    const float frameHeight = quarter ? m_textureWidth : m_textureHeight;
    float x = 1.f, y = 1.f;
    if (frameWidth > 0 && frameHeight > 0 && m_viewportWidth > 0 && m_viewportHeight > 0) {
        const float frameRatio = frameHeight / frameWidth;
        const float viewRatio = static_cast<float>(m_viewportHeight) / m_viewportWidth;
        if (frameRatio > viewRatio)
            y = frameRatio / viewRatio;
        else
            x = viewRatio / frameRatio;
    }
    const float positions[4][2] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
    for (int corner = 0; corner < 4; ++corner) {
        m_vertices[corner][0] = positions[corner][0];
        m_vertices[corner][1] = positions[corner][1];
    }
    m_verticesDirty = false;
}

int VideoRendererOpenGL::renderFrame(const KXVideoFrame &frame)
{
    const int width = frame.width();
    const int height = frame.height();
    if (!m_program || frame.isEmpty())
        return -1;
    const int widths[3] = {width, width / 2, width / 2};
    const int rows[3] = {height, height / 2, height / 2};
    for (int plane = 0; plane < 3; ++plane) {
        if (frame.stride(plane) < widths[plane] || (!frame.buffer(plane) && frame.planeSize(plane) > 0))
            return -1;
    }

    m_program->bind();
    m_program->setUniformValue("Ytex", 0);
    m_program->setUniformValue("Utex", 1);
    m_program->setUniformValue("Vtex", 2);
    glViewport(0, 0, m_viewportWidth, m_viewportHeight);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    if (width != m_textureWidth || height != m_textureHeight)
        setupTextures(width, height);
    if (m_verticesDirty)
        updateVertices();

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int plane = 0; plane < 3; ++plane) {
        glActiveTexture(GL_TEXTURE0 + plane);
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
        const unsigned char *data = frame.buffer(plane);
        if (!data || widths[plane] == 0 || rows[plane] == 0)
            continue;
        if (frame.stride(plane) == widths[plane]) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, widths[plane], rows[plane], GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
        } else {
            // Without a row length in OpenGL ES 2, a padded plane goes up one row at a time.
            for (int row = 0; row < rows[plane]; ++row)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, widths[plane], 1, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                data + static_cast<std::size_t>(frame.stride(plane)) * row);
        }
    }

    const int position = m_program->attributeLocation("aPosition");
    const int coordinate = m_program->attributeLocation("aTextureCoord");
    if (position < 0 || coordinate < 0) {
        m_program->release();
        return -1;
    }
    // Client-side arrays: no buffer of a painter's may stay bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_program->enableAttributeArray(position);
    m_program->enableAttributeArray(coordinate);
    m_program->setAttributeArray(position, GL_FLOAT, &m_vertices[0][0], 2, sizeof(m_vertices[0]));
    m_program->setAttributeArray(coordinate, GL_FLOAT, &m_vertices[0][2], 2, sizeof(m_vertices[0]));
    static const GLubyte indices[6] = {0, 3, 2, 0, 2, 1};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
    m_program->disableAttributeArray(position);
    m_program->disableAttributeArray(coordinate);
    m_program->release();
    glActiveTexture(GL_TEXTURE0);
    return 0;
}
