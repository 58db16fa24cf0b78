// Draws one KXVideoFrame into the current OpenGL context: three single-channel textures, one quad
// whose fragment shader turns YUV into RGB, scaled so that the frame fills the view without
// distortion (what overflows is cut off).
#pragma once

#include <QOpenGLFunctions>
#include <QString>

#include <memory>

class KXVideoFrame;
class QOpenGLShaderProgram;

// Called on the GUI thread with the widget's context current, under the widget's frame lock. The
// shaders are "avideowidget.vert" and "avideowidget.frag" beside the program, read once.
class VideoRendererOpenGL : protected QOpenGLFunctions
{
public:
    VideoRendererOpenGL(int width, int height, double devicePixelRatio);
    // Frees the OpenGL objects when they exist; the owner makes their context current first.
    ~VideoRendererOpenGL();

    // Whether the program is made (linked or not).
    bool hasProgram() const { return m_program != nullptr; }
    // Makes the program the first time and takes the view size; 0.
    int initialise(int width, int height);
    // Forgets the OpenGL objects (their context is going away) so that the next draw builds new ones.
    void releaseGL();

    // The view in widget pixels; kept multiplied by the device pixel ratio, fractions cut off.
    void setViewport(int width, int height);
    int viewportWidth() const { return m_viewportWidth; }
    int viewportHeight() const { return m_viewportHeight; }
    // Stored only: the vertices take them at their next update. 0.
    int setViewProperties(int zOrder, float left, float top, float right, float bottom);

    // Only 180 degrees, not mirrored, is drawn (the widget's only call): the frame upright.
    void setRotation(int rotation, bool mirrored);

    // 0, or -1 when nothing was drawn (no program or one without its attributes, or a frame whose
    // planes do not hold its rows).
    int renderFrame(const KXVideoFrame &frame);

    // Per vertex x, y, z, u, v; lower left, lower right, upper right, upper left corner.
    const float *vertices() const { return &m_vertices[0][0]; }
    int textureWidth() const { return m_textureWidth; }
    int textureHeight() const { return m_textureHeight; }

private:
    void createProgram();
    QString shaderText(QString &cache, const char *fileName, const char *function);
    int bindAttributes();
    void setupTextures(int width, int height);
    int updateVertices();
    void uploadPlanes(const KXVideoFrame &frame);

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    float m_vertices[4][5] = {{-1.f, -1.f, 0.f, 1.f, 0.f},
                              {1.f, -1.f, 0.f, 0.f, 0.f},
                              {1.f, 1.f, 0.f, 0.f, 1.f},
                              {-1.f, 1.f, 0.f, 1.f, 1.f}};
    unsigned int m_textures[3] = {0, 0, 0};
    int m_zOrder = 0;
    float m_left = 1.f;
    float m_top = 0.f;
    float m_right = 0.f;
    float m_bottom = 1.f;
    double m_devicePixelRatio = 1.0;
    int m_textureWidth = -1;
    int m_textureHeight = -1;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    bool m_verticesDirty = true;
    int m_rotation = 0;
    bool m_mirrored = false;
    QString m_vertexShader;
    QString m_fragmentShader;
};
