Shader "Hidden/TerrainEngine/Details/WavingDoublePass" {
// Grass quads placed on the terrain: their tops wave in the terrain's wind and take the waving
// tint, both sides drawn; the texture's alpha below _Cutoff is cut out.
Properties {
	_WavingTint ("Fade Color", Color) = (0.7,0.6,0.5,0)
	_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
	_WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
	_Cutoff ("Cutoff", Float) = 0.5
}
SubShader {
	Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass" }
	Cull Off
	Pass {
		Name "FORWARD"
		Tags { "LightMode" = "ForwardBase" }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _World2Object;
uniform vec4 _WaveAndDistance;
uniform vec4 _CameraPosition;
uniform vec4 _WavingTint;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
vec3 AmbientLight(vec3 n) {
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	return vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
}
varying lowp vec4 color;
varying mediump vec2 uv;
varying lowp vec3 light;
void main() {
	vec4 v = _glesVertex;
	// The vertex colour's alpha weights the waving: 0 at the foot, 1 at the top.
	float weight = _glesColor.a;
	float wave = sin(dot(v.xz, vec2(0.31, 0.23)) + _WaveAndDistance.x * _WaveAndDistance.y * 300.0);
	v.xz += vec2(1.0, 0.6) * wave * _WaveAndDistance.z * 0.05 * weight;
	vec3 toCamera = v.xyz - _CameraPosition.xyz;
	color.rgb = _glesColor.rgb * mix(vec3(1.0), _WavingTint.rgb, (wave * 0.5 + 0.5) * weight);
	// Fades out over the last half of the detail distance.
	color.a = clamp(2.0 * (1.0 - dot(toCamera, toCamera) * _CameraPosition.w), 0.0, 1.0);
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	light = AmbientLight(n) + _LightColor0.rgb * 2.0 * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
	uv = _glesMultiTexCoord0.xy;
	gl_Position = glstate_matrix_mvp * v;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 color;
varying mediump vec2 uv;
varying lowp vec3 light;
void main() {
	lowp vec4 texel = texture2D(_MainTex, uv);
	lowp float alpha = texel.a * color.a;
	if (alpha < _Cutoff)
		discard;
	gl_FragColor = vec4(texel.rgb * color.rgb * light, alpha);
}
#endif
"
			}
		}
	}
}
Fallback Off
}
