Shader "Hidden/Nature/Soft Occlusion Rendertex" {
// A tree's image in the imposter atlas: lit like the mesh trees, its alpha the coverage times
// _HalfOverCutoff (0.5 / the material's cut-off) over the atlas's transparent background.
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
	_HalfOverCutoff ("0.5 / alpha cutoff", Float) = 1
}
SubShader {
	Pass {
		Lighting Off
		Cull Off
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
uniform mat4 _TerrainEngineBendTree;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _TerrainTreeLightDirections0, _TerrainTreeLightDirections1, _TerrainTreeLightDirections2, _TerrainTreeLightDirections3;
uniform vec4 _TerrainTreeLightColors0, _TerrainTreeLightColors1, _TerrainTreeLightColors2, _TerrainTreeLightColors3;
// The ambient (the device holds half of it) and the terrain's four tree lights.
vec3 TreeLight(vec3 n) {
	return glstate_lightmodel_ambient.rgb * 2.0 + 2.0 * (
		_TerrainTreeLightColors0.rgb * max(0.0, dot(n, _TerrainTreeLightDirections0.xyz)) +
		_TerrainTreeLightColors1.rgb * max(0.0, dot(n, _TerrainTreeLightDirections1.xyz)) +
		_TerrainTreeLightColors2.rgb * max(0.0, dot(n, _TerrainTreeLightDirections2.xyz)) +
		_TerrainTreeLightColors3.rgb * max(0.0, dot(n, _TerrainTreeLightDirections3.xyz)));
}
varying mediump vec2 uv;
varying lowp vec3 light;
void main() {
	vec4 v = vec4((_TerrainEngineBendTree * vec4(_glesVertex.xyz, 0.0)).xyz, 1.0);
	vec3 n = normalize((_TerrainEngineBendTree * vec4(_glesNormal, 0.0)).xyz);
	light = TreeLight(n);
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	gl_Position = glstate_matrix_mvp * v;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _HalfOverCutoff;
varying mediump vec2 uv;
varying lowp vec3 light;
void main() {
	lowp vec4 texel = texture2D(_MainTex, uv) * _Color;
	// The atlas keeps coverage scaled so that the material's cut-off lands on 0.5, the billboards' own.
	gl_FragColor = vec4(texel.rgb * light, min(1.0, texel.a * _HalfOverCutoff));
}
#endif
"
			}
		}
	}
}
Fallback Off
}
