// The video quad: positions as the renderer fitted them, texture coordinates passed through.
attribute vec3 aPosition;
attribute vec2 aTextureCoord;
varying vec2 vTextureCoord;
void main()
{
    gl_Position = vec4(aPosition, 1.0);
    vTextureCoord = aTextureCoord;
}
