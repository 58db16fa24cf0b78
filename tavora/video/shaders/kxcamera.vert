// The camera quad: positions are clip coordinates already; texture coordinates are passed on.
attribute vec2 in_Vertex;
attribute vec2 vertTexCoord;
varying vec2 texCoord;
void main()
{
    gl_Position = vec4(in_Vertex, 0.0, 1.0);
    texCoord = vertTexCoord;
}
