Shader "Hidden/Internal-PrePassCollectShadows" {
Properties {
	_ShadowMapTexture ("", any) = "" {}
}
// The main directional light's shadow term in screen space for deferred lighting: the position
// the camera depth texture gives, looked up in the light's shadow map (1 lit, _LightShadowData.x
// in shadow). The screen quad carries the camera-space point of the far plane in its normals.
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
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy;
	ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
varying highp vec2 uv;
varying highp vec3 ray;
void main() {
	highp float linear01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 viewPosition = ray * linear01;
	highp vec3 world = (_CameraToWorld * vec4(viewPosition.xy, -viewPosition.z, 1.0)).xyz;
	highp vec4 shadowPosition = _World2Shadow * vec4(world, 1.0);
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	highp float shadow = texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	shadow = clamp(shadow + clamp(-viewPosition.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
	gl_FragColor = vec4(shadow);
}
#endif
"
			}
		}
	}
}
Fallback Off
}
