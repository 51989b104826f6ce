Shader "Nature/Terrain/Diffuse" {
// A terrain's first splat pass: four splat textures weighted by the control texture's channels,
// lit by the ambient and the main directional light. Further groups of four are added by the
// add pass; distant patches and devices without programs draw the base map with Diffuse.
Properties {
	_Control ("Control (RGBA)", 2D) = "black" {}
	_Splat3 ("Layer 3 (A)", 2D) = "white" {}
	_Splat2 ("Layer 2 (B)", 2D) = "white" {}
	_Splat1 ("Layer 1 (G)", 2D) = "white" {}
	_Splat0 ("Layer 0 (R)", 2D) = "white" {}
	_MainTex ("BaseMap (RGB)", 2D) = "white" {}
	_Color ("Main Color", Color) = (1,1,1,1)
}
SubShader {
	Tags { "SplatCount" = "4" "Queue" = "Geometry-100" "RenderType" = "Opaque" }
	Pass {
		Name "FORWARD"
		Tags { "LightMode" = "ForwardBase" }
		Program "vp" {
			SubProgram "gles " {
				Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _World2Object;
uniform vec4 _Control_ST, _Splat0_ST, _Splat1_ST, _Splat2_ST, _Splat3_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
vec3 AmbientLight(vec3 n) {
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	return vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
}
varying vec2 uvControl;
varying vec4 uv01;
varying vec4 uv23;
varying vec3 worldNormal;
varying vec3 ambient;
void main() {
	vec2 uv = _glesMultiTexCoord0.xy;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	ambient = AmbientLight(n);
	worldNormal = n;
	uvControl = uv * _Control_ST.xy + _Control_ST.zw;
	uv01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
	uv23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
	gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control, _Splat0, _Splat1, _Splat2, _Splat3;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 uvControl;
varying vec4 uv01;
varying vec4 uv23;
varying vec3 worldNormal;
varying vec3 ambient;
void main() {
	vec4 weights = texture2D(_Control, uvControl);
	vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
		weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	gl_FragColor = vec4(albedo * (ambient + _LightColor0.rgb * lit), 1.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _World2Object;
uniform vec4 _Control_ST, _Splat0_ST, _Splat1_ST, _Splat2_ST, _Splat3_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
vec3 AmbientLight(vec3 n) {
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	return vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
}
uniform mat4 _Object2World;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uvControl;
varying vec4 uv01;
varying vec4 uv23;
varying vec3 worldNormal;
varying vec3 ambient;
void main() {
	vec2 uv = _glesMultiTexCoord0.xy;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	ambient = AmbientLight(n);
	worldNormal = n;
	uvControl = uv * _Control_ST.xy + _Control_ST.zw;
	uv01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
	uv23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
	shadowPosition = _World2Shadow * (_Object2World * _glesVertex);
	gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control, _Splat0, _Splat1, _Splat2, _Splat3;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
varying vec2 uvControl;
varying vec4 uv01;
varying vec4 uv23;
varying vec3 worldNormal;
varying vec3 ambient;
void main() {
	vec4 weights = texture2D(_Control, uvControl);
	vec3 albedo = weights.r * texture2D(_Splat0, uv01.xy).rgb + weights.g * texture2D(_Splat1, uv01.zw).rgb +
		weights.b * texture2D(_Splat2, uv23.xy).rgb + weights.a * texture2D(_Splat3, uv23.zw).rgb;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo * (ambient + _LightColor0.rgb * lit), 1.0);
}
#endif
"
			}
		}
	}
	// The ground receives the shadows of directional lights collected in screen space.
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
	gl_FragColor = vec4(texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0);
}
#endif
"
			}
		}
	}
}
Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
Dependency "BaseMapShader" = "Diffuse"
Fallback "Diffuse"
}
