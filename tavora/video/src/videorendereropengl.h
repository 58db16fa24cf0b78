// Draws one KXVideoFrame into the current OpenGL context: three single-channel textures, one quad
// whose fragment shader turns YUV into RGB, scaled so that the frame fills the view without
// distortion (what overflows is cut off).
#pragma once

#include <QOpenGLFunctions>

#include <memory>

class KXVideoFrame;
class QOpenGLShaderProgram;

// Called on the GUI thread with the widget's context current, under the widget's frame lock.
class VideoRendererOpenGL : protected QOpenGLFunctions
{
public:
    VideoRendererOpenGL(int width, int height, double devicePixelRatio);
    // Frees the OpenGL objects when they exist; the owner makes their context current first.
    ~VideoRendererOpenGL();

    // Whether the program and the textures are built.
    bool hasProgram() const { return m_program != nullptr; }
    // Builds them for a view of that size the first time; 0, or -1 when the shaders do not link.
    int initialise(int width, int height);
    // Forgets the OpenGL objects (their context is going away) so that the next draw builds new ones.
    void releaseGL();

    // The view in widget pixels; kept multiplied by the device pixel ratio.
    void setViewport(int width, int height);
    int viewportWidth() const { return m_viewportWidth; }
    int viewportHeight() const { return m_viewportHeight; }

    // Angles count clockwise from the orientation in which the frame's first pixel lies at the
    // view's lower right corner: at 180 a frame stored top row first is shown upright. Mirroring
    // then swaps left and right. Other angles count as 0.
    void setRotation(int rotation, bool mirrored);

    // 0, or -1 when nothing could be drawn (no program, or a frame whose planes do not hold its
    // rows: a stride below the width or a missing plane).
    int renderFrame(const KXVideoFrame &frame);

private:
    void setupTextures(int width, int height);
    void updateVertices();

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    float m_vertices[4][4] = {};   // x, y, u, v of the lower left, lower right, upper right, upper left corner
    unsigned int m_textures[3] = {0, 0, 0};
    double m_devicePixelRatio = 1.0;
    int m_textureWidth = -1;
    int m_textureHeight = -1;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    bool m_verticesDirty = true;
    int m_rotation = 0;
    bool m_mirrored = false;
};
