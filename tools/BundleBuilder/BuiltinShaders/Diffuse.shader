Shader "Diffuse" {
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
	Tags { "RenderType" = "Opaque" }
	LOD 200
	// Vertex lighting: colour = texture * (ambient + sum of the lights' diffuse terms) * _Color.
	Pass {
		Tags { "LightMode" = "Vertex" }
		Material {
			Diffuse [_Color]
			Ambient [_Color]
		}
		Lighting On
		SetTexture [_MainTex] {
			Combine texture * primary, texture * primary
		}
	}
	// Shadow casters write their depth (spot and directional lights) or their distance to the
	// light, packed into RGBA, into a cube map (point lights).
	Pass {
		Name "ShadowCaster"
		Tags { "LightMode" = "ShadowCaster" }
		Fog { Mode Off }
		ZWrite On ZTest LEqual Cull Off
		Offset 1, 1
		Program "vp" {
			SubProgram "gles " {
				Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform vec4 korva_LightShadowBias;
void main() {
	vec4 position = glstate_matrix_mvp * _glesVertex;
	position.z += korva_LightShadowBias.x;
	if (korva_LightShadowBias.y > 0.5)
		position.z = max(position.z, -position.w);
	gl_Position = position;
}
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightPositionRange;
varying vec3 toLight;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	toLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 toLight;
void main() {
	highp float distance = min(length(toLight) * _LightPositionRange.w, 0.999);
	highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
	gl_FragColor = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
			}
		}
	}
	// Receivers' shadow term in screen space (1 lit, _LightShadowData.x in shadow), for devices
	// that collect directional shadows before lighting.
	Pass {
		Name "ShadowCollector"
		Tags { "LightMode" = "ShadowCollector" }
		Fog { Mode Off }
		ZWrite On ZTest LEqual
		Program "vp" {
			SubProgram "gles " {
				Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	shadowPosition = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
void main() {
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	highp float stored = texture2D(_ShadowMapTexture, coord.xy).r;
	gl_FragColor = vec4(stored < coord.z ? _LightShadowData.x : 1.0);
}
#endif
"
			}
		}
	}
}
Fallback "VertexLit"
}
