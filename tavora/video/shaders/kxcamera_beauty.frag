// The preview's beauty filter: an edge-keeping smoothing (neighbours of a like colour are
// averaged, edges keep their contrast), part of the detail given back, a tone change and the
// brightness of the result.
//   params.x  share of the sample itself kept (1: no smoothing)
//   params.y  detail given back, beyond params.x
//   params.z  saturation (0.1: unchanged), params.w  warmth (0.1: unchanged)
//   texelWidthOffset, texelHeightOffset  distance between neighbouring samples (0: none)
//   brightness  added to the result
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D tex;
uniform vec4 params;
uniform float brightness;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
varying vec2 texCoord;

void main()
{
    vec3 centre = texture2D(tex, texCoord).rgb;
    vec2 spacing = vec2(texelWidthOffset, texelHeightOffset);
    vec3 sum = centre;
    float weights = 1.0;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            vec3 neighbour = texture2D(tex, texCoord + vec2(float(x), float(y)) * spacing).rgb;
            vec3 difference = neighbour - centre;
            float weight = exp(-dot(difference, difference) * 40.0);
            sum += neighbour * weight;
            weights += weight;
        }
    }
    vec3 smoothed = sum / weights;
    vec3 colour = mix(smoothed, centre, clamp(params.x, 0.0, 1.0));
    colour += (centre - smoothed) * clamp(params.y - params.x, 0.0, 1.0) * 0.5;
    float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    colour = mix(vec3(grey), colour, 1.0 + (params.z - 0.1));
    colour += vec3(0.08, 0.02, -0.04) * (params.w - 0.1);
    colour += vec3(brightness);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
