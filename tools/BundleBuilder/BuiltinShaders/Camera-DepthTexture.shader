Shader "Hidden/Camera-DepthTexture" {
Properties {
	_MainTex ("", 2D) = "white" {}
	_Cutoff ("", Float) = 0.5
	_Color ("", Color) = (1,1,1,1)
}
// The camera's depth texture: drawn in place of the scene's shaders into a depth render
// texture, so only the depth each object writes counts.
SubShader {
	Tags { "RenderType" = "Opaque" }
	Pass {
		Fog { Mode Off }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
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
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 uv;
void main() {
	if (texture2D(_MainTex, uv).a * _Color.a < _Cutoff)
		discard;
	gl_FragColor = vec4(0.0);
}
#endif
"
			}
		}
	}
}
}
