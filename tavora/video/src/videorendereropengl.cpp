// The YUV renderer.
#include "videorendereropengl.h"

#include "kxvideoframe.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QtDebug>

namespace {

const QString kCategory = QStringLiteral("OPENGL");
// Two triangles over the corners that updateVertices lays out: 0 lower left, 1 lower right, 2
// upper right, 3 upper left.
const GLubyte kIndices[6] = {0, 3, 2, 0, 2, 1};

} // namespace

VideoRendererOpenGL::VideoRendererOpenGL(int width, int height, double devicePixelRatio)
    : m_devicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
{
    // Only computes sizes and makes no GL call, so the object can be built without a context.
    setViewport(width, height);
}

VideoRendererOpenGL::~VideoRendererOpenGL()
{
    // The owner should have the context current here, since releaseGL deletes the textures only
    // then.
    releaseGL();
    qDebug() << "video renderer" << static_cast<const void *>(this) << "destroyed";
}

int VideoRendererOpenGL::initialise(int width, int height)
{
    // An existing program marks the renderer as initialised, and a repeated call changes nothing,
    // not even the viewport. After releaseGL it can be initialised again. A current context is
    // needed.
    if (m_program)
        return 0;
    initializeOpenGLFunctions();
    createProgram();
    setViewport(width, height);
    return 0;
}

QString VideoRendererOpenGL::shaderText(QString &cache, const char *fileName, const char *function)
{
    // The cache is the caller's member, so each file is read once. A failed read leaves it empty,
    // and the next createProgram tries again.
    if (!cache.isEmpty())
        return cache;
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("result")},
                                       {QString::fromLatin1(function), QStringLiteral("can not open ") + path}, kCategory);
        return QString();
    }
    cache = QString::fromUtf8(file.readAll());
    return cache;
}

void VideoRendererOpenGL::createProgram()
{
    // A program that does not link stays: drawing then finds no attributes and draws nothing.
    m_program = std::make_unique<QOpenGLShaderProgram>();
    m_program->addShaderFromSourceCode(
        QOpenGLShader::Vertex, shaderText(m_vertexShader, "avideowidget.vert", "VideoRendererOpenGL::getVertextShader"));
    // log() holds only the messages of the latest compile or link, so each is saved before the
    // next step replaces it.
    const QString vertexLog = m_program->log();
    m_program->addShaderFromSourceCode(
        QOpenGLShader::Fragment, shaderText(m_fragmentShader, "avideowidget.frag", "VideoRendererOpenGL::getFragmentShader"));
    const QString fragmentLog = m_program->log();
    m_program->link();
    const QString linkLog = m_program->log();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("Vertex_error"),
                                    QStringLiteral("Fragment_error"), QStringLiteral("link_error")},
                                   {QStringLiteral("VideoRendererOpenGL::createProgram"), vertexLog, fragmentLog, linkLog},
                                   kCategory);
}

void VideoRendererOpenGL::releaseGL()
{
    // Without a current context the texture ids are only forgotten, not deleted.
    if (m_textures[0] && QOpenGLContext::currentContext())
        glDeleteTextures(3, m_textures);
    m_textures[0] = m_textures[1] = m_textures[2] = 0;
    // No real frame has size -1, so the next one makes renderFrame set up the textures anew.
    m_textureWidth = m_textureHeight = -1;
    m_program.reset();
}

void VideoRendererOpenGL::setViewport(int width, int height)
{
    // Widget units become device pixels: 800 x 450 at a ratio of 1.5 gives 1200 x 675.
    const int viewportWidth = static_cast<int>(width * m_devicePixelRatio);
    const int viewportHeight = static_cast<int>(height * m_devicePixelRatio);
    if (viewportWidth == m_viewportWidth && viewportHeight == m_viewportHeight)
        return;
    m_viewportWidth = viewportWidth;
    m_viewportHeight = viewportHeight;
    // A new view shape needs a new fit.
    m_verticesDirty = true;
}

int VideoRendererOpenGL::setViewProperties(int zOrder, float left, float top, float right, float bottom)
{
    m_zOrder = zOrder;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    return 0;
}

void VideoRendererOpenGL::setRotation(int rotation, bool mirrored)
{
    if (rotation == m_rotation && mirrored == m_mirrored)
        return;
    m_rotation = rotation;
    m_mirrored = mirrored;
    m_verticesDirty = true;
}

int VideoRendererOpenGL::bindAttributes()
{
    if (!m_program)
        return -1;
    const int position = m_program->attributeLocation("aPosition");
    const int coordinate = m_program->attributeLocation("aTextureCoord");
    if (position < 0 || coordinate < 0)
        return -1;
    // Client-side arrays: no buffer of a painter's may stay bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Position takes floats 0 to 2 of a vertex and the texture coordinate floats 3 and 4. GL keeps
    // the address and reads the array when drawing, so values that updateVertices writes after
    // this call still count.
    m_program->setAttributeArray(position, GL_FLOAT, &m_vertices[0][0], 3, sizeof(m_vertices[0]));
    m_program->setAttributeArray(coordinate, GL_FLOAT, &m_vertices[0][3], 2, sizeof(m_vertices[0]));
    m_program->enableAttributeArray(position);
    m_program->enableAttributeArray(coordinate);
    return 0;
}

void VideoRendererOpenGL::setupTextures(int width, int height)
{
    if (!m_textures[0])
        glGenTextures(3, m_textures);
    // Chroma has half the size each way, rounded down: a 641 x 361 frame gets planes of 320 x 180.
    const int sizes[3][2] = {{width, height}, {width / 2, height / 2}, {width / 2, height / 2}};
    for (int plane = 0; plane < 3; ++plane) {
        glActiveTexture(GL_TEXTURE0 + plane);
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete. Clamping keeps linear filtering from mixing in the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer only reserves storage; uploadPlanes fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, sizes[plane][0], sizes[plane][1], 0, GL_LUMINANCE,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    m_textureWidth = width;
    m_textureHeight = height;
}

int VideoRendererOpenGL::updateVertices()
{
    // On this early return renderFrame leaves the dirty flag set and draws with the vertices it
    // had.
    if (m_left < -90.0f)
        return -1;
    // Texture row 0 is the frame's first row: the lower corners take the last row, so the frame
    // stands upright and is not mirrored.
    static const float coordinates[4][2] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    for (int corner = 0; corner < 4; ++corner) {
        m_vertices[corner][3] = coordinates[corner][0];
        m_vertices[corner][4] = coordinates[corner][1];
        m_vertices[corner][2] = static_cast<float>(m_zOrder);
    }

    // Fill: keep the frame's aspect; the overflowing axis reaches beyond the view.
    const int w = m_textureWidth > 0 ? m_textureWidth : 640;
    const int h = m_textureHeight > 0 ? m_textureHeight : 360;
    if (m_viewportWidth > 0 && m_viewportHeight > 0) {
        float x0 = 0.f, x1 = 1.f, y0 = m_top, y1 = m_bottom;
        const float frameRatio = static_cast<float>(h) / static_cast<float>(w);
        const float viewRatio = static_cast<float>(m_viewportHeight) / static_cast<float>(m_viewportWidth);
        // The frame is taller in shape than the view, so its top and bottom overflow. 640 x 480 in
        // a 1280 x 720 view, with top 0 and bottom 1: fitted is 360, d is (480 / 360 - 1) / 2 =
        // 0.167, and y runs from -0.167 to 1.167.
        if (frameRatio > viewRatio) {
            const int fitted = static_cast<int>(w * viewRatio);
            if (fitted > 0) {
                const float d = (m_bottom - m_top) * (static_cast<float>(h) / fitted - 1.f) / 2.f;
                y0 = m_top - d;
                y1 = m_bottom + d;
            }
        } else if (viewRatio > frameRatio) {
            // The frame is wider, so its sides overflow. 1280 x 720 in a 600 x 600 view: fitted is
            // 720, d is 0.389, and x runs from -0.389 to 1.389. A fitted size of 0 is skipped, as
            // it would divide by zero.
            const int fitted = static_cast<int>(h / viewRatio);
            if (fitted > 0) {
                const float d = (static_cast<float>(w) / fitted - 1.f) / 2.f;
                x0 = -d;
                x1 = 1.f + d;
            }
        }
        // Maps view coordinates, 0 to 1 with y down, to clip space, -1 to 1 with y up; whatever
        // lies beyond is clipped.
        const float positions[4][2] = {{2 * x0 - 1, 1 - 2 * y1}, {2 * x1 - 1, 1 - 2 * y1},
                                       {2 * x1 - 1, 1 - 2 * y0}, {2 * x0 - 1, 1 - 2 * y0}};
        for (int corner = 0; corner < 4; ++corner) {
            m_vertices[corner][0] = positions[corner][0];
            m_vertices[corner][1] = positions[corner][1];
        }
    }
    return bindAttributes();
}

void VideoRendererOpenGL::uploadPlanes(const KXVideoFrame &frame)
{
    const int widths[3] = {frame.width(), frame.width() / 2, frame.width() / 2};
    const int rows[3] = {frame.height(), frame.height() / 2, frame.height() / 2};
    // Rows are packed by the byte. With GL's default alignment of 4, a chroma row of 319 bytes
    // would be read as 320 and each later row would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int plane = 0; plane < 3; ++plane) {
        glActiveTexture(GL_TEXTURE0 + plane);
        glBindTexture(GL_TEXTURE_2D, m_textures[plane]);
        const unsigned char *data = frame.buffer(plane);
        // A frame one pixel wide or high has empty chroma planes.
        if (!data || widths[plane] == 0 || rows[plane] == 0)
            continue;
        // A plane without padding goes up in one call, a padded one row by row: with stride 384
        // and width 360, row 2 starts at byte 768.
        if (frame.stride(plane) == widths[plane]) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, widths[plane], rows[plane], GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
        } else {
            for (int row = 0; row < rows[plane]; ++row)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, widths[plane], 1, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                data + static_cast<std::size_t>(frame.stride(plane)) * row);
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

int VideoRendererOpenGL::renderFrame(const KXVideoFrame &frame)
{
    // A plane must hold its rows at their width, or the upload would read past it.
    if (frame.isEmpty())
        return -1;
    const int widths[3] = {frame.width(), frame.width() / 2, frame.width() / 2};
    for (int plane = 0; plane < 3; ++plane) {
        if (frame.stride(plane) < widths[plane] || (!frame.buffer(plane) && frame.planeSize(plane) > 0))
            return -1;
    }
    // Also fails when there is no program, so m_program can be used below without a test.
    if (bindAttributes() != 0)
        return -1;
    m_program->bind();
    // The unit numbers match the plane order in setupTextures and uploadPlanes.
    m_program->setUniformValue("Ytex", 0);
    m_program->setUniformValue("Utex", 1);
    m_program->setUniformValue("Vtex", 2);
    glViewport(0, 0, m_viewportWidth, m_viewportHeight);

    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must come before updateVertices, which takes the frame's aspect from the texture size.
    if (frame.width() != m_textureWidth || frame.height() != m_textureHeight) {
        setupTextures(frame.width(), frame.height());
        m_verticesDirty = true;
    }
    // Cleared only on success, so a failed update is tried again with the next frame.
    if (m_verticesDirty && updateVertices() == 0)
        m_verticesDirty = false;
    uploadPlanes(frame);
    // The indices are read from client memory, which works only because bindAttributes unbound the
    // element buffer.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kIndices);
    m_program->disableAttributeArray("aPosition");
    m_program->disableAttributeArray("aTextureCoord");
    m_program->release();
    return 0;
}
