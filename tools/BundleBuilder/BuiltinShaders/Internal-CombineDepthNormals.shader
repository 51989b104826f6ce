Shader "Hidden/Internal-CombineDepthNormals" {
// The camera's depth-normals texture from the deferred base pass: the view-space normal in a
// stereographic projection (x, y) and the linear depth over the far plane in 16 bits (z, w).
SubShader {
	Pass {
		ZWrite Off ZTest Always Cull Off
		Fog { Mode Off }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 uv;
void main() {
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 world = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 view = (_WorldToCamera * vec4(world, 0.0)).xyz;
	// Toward the camera is +z in the encoding.
	view.z = -view.z;
	highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 encoded = fract(vec2(1.0, 255.0) * min(depth, 0.99999));
	encoded.x -= encoded.y / 255.0;
	gl_FragColor = depth >= 0.99999 ? vec4(0.5, 0.5, 1.0, 1.0) : vec4(normal, encoded);
}
#endif
"
			}
		}
	}
}
Fallback Off
}
