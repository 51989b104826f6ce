Shader "Hidden/Camera-DepthNormalTexture" {
Properties {
	_MainTex ("", 2D) = "white" {}
	_Cutoff ("", Float) = 0.5
	_Color ("", Color) = (1,1,1,1)
}
// The camera's depth-normals texture: the view-space normal n as (n.xy / (n.z + 1) / 1.7777) / 2
// + 0.5 in red and green, the view depth over the far plane in blue (high byte) and alpha (low
// byte). A surface facing the camera at the far plane reads (0.5, 0.5, 1, 1), the clear colour.
SubShader {
	Tags { "RenderType" = "Opaque" }
	Pass {
		Fog { Mode Off }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
varying highp vec4 normalDepth;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	normalDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
	normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 normalDepth;
void main() {
	highp vec3 n = normalize(normalDepth.xyz);
	highp vec2 encoded = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 depth = fract(vec2(1.0, 255.0) * min(normalDepth.w, 0.999));
	depth.x -= depth.y / 255.0;
	gl_FragColor = vec4(encoded, depth);
}
#endif
"
			}
		}
	}
}
SubShader {
	Tags { "RenderType" = "TransparentCutout" }
	Pass {
		Fog { Mode Off }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
varying highp vec4 normalDepth;
varying highp vec2 uv;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	normalDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
	normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
	uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec4 normalDepth;
varying highp vec2 uv;
void main() {
	if (texture2D(_MainTex, uv).a * _Color.a < _Cutoff)
		discard;
	highp vec3 n = normalize(normalDepth.xyz);
	highp vec2 encoded = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 depth = fract(vec2(1.0, 255.0) * min(normalDepth.w, 0.999));
	depth.x -= depth.y / 255.0;
	gl_FragColor = vec4(encoded, depth);
}
#endif
"
			}
		}
	}
}
}
