// YUV 4:2:0 to RGB: BT.601 video range, as the RTC layer decodes it. Each plane is a single
// luminance texture.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTextureCoord;
uniform sampler2D Ytex;
uniform sampler2D Utex;
uniform sampler2D Vtex;
void main()
{
    float y = 1.1644 * (texture2D(Ytex, vTextureCoord).r - 0.0625);
    float u = texture2D(Utex, vTextureCoord).r - 0.5;
    float v = texture2D(Vtex, vTextureCoord).r - 0.5;
    vec3 rgb = vec3(y + 1.5960 * v, y - 0.3918 * u - 0.8130 * v, y + 2.0172 * u);
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
