Shader "Nature/Soft Occlusion" {
// Terrain trees drawn as meshes: the terrain's tree renderer bends, scales and flattens them per
// draw and lights them with its four tree lights; texels below _Cutoff are cut out. Their
// billboard images are drawn with the BillboardShader dependency into the imposter atlas.
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
	_Cutoff ("Alpha cutoff", Range (0,1)) = 0.5
	_Scale ("Scale", Vector) = (1,1,1,1)
	_SquashAmount ("Squash", Float) = 1
}
SubShader {
	Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "TreeOpaque" }
	Pass {
		Lighting Off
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
uniform vec4 _Scale;
uniform vec4 _SquashPlaneNormal;
uniform float _SquashAmount;
uniform vec4 _Wind;
uniform vec4 _Time;
// The tree in its object space (the origin at its foot): scaled, bent by the wind's matrix, its
// height fluttering along the wind, then flattened towards the plane before the trunk that the
// billboard takes over at (_SquashAmount 1 keeps the tree whole).
vec4 TreeVertex(vec4 vertex) {
	vec3 p = vertex.xyz * _Scale.xyz;
	p = (_TerrainEngineBendTree * vec4(p, 0.0)).xyz;
	p += _Wind.xyz * (sin(_Time.y * 3.0 + p.x + p.z) * 0.02 * p.y);
	vec3 n = _SquashPlaneNormal.xyz;
	vec3 squashed = p - n * (dot(n, p) + _SquashPlaneNormal.w);
	return vec4(mix(squashed, p, _SquashAmount), 1.0);
}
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
	vec4 v = TreeVertex(_glesVertex);
	vec3 n = normalize((_TerrainEngineBendTree * vec4(_glesNormal, 0.0)).xyz);
	light = TreeLight(n);
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	gl_Position = glstate_matrix_mvp * v;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying mediump vec2 uv;
varying lowp vec3 light;
void main() {
	lowp vec4 texel = texture2D(_MainTex, uv) * _Color;
	if (texel.a < _Cutoff)
		discard;
	gl_FragColor = vec4(texel.rgb * light, 1.0);
}
#endif
"
			}
		}
	}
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
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 korva_LightShadowBias;
uniform mat4 _TerrainEngineBendTree;
uniform vec4 _Scale;
uniform vec4 _SquashPlaneNormal;
uniform float _SquashAmount;
uniform vec4 _Wind;
uniform vec4 _Time;
// The tree in its object space (the origin at its foot): scaled, bent by the wind's matrix, its
// height fluttering along the wind, then flattened towards the plane before the trunk that the
// billboard takes over at (_SquashAmount 1 keeps the tree whole).
vec4 TreeVertex(vec4 vertex) {
	vec3 p = vertex.xyz * _Scale.xyz;
	p = (_TerrainEngineBendTree * vec4(p, 0.0)).xyz;
	p += _Wind.xyz * (sin(_Time.y * 3.0 + p.x + p.z) * 0.02 * p.y);
	vec3 n = _SquashPlaneNormal.xyz;
	vec3 squashed = p - n * (dot(n, p) + _SquashPlaneNormal.w);
	return vec4(mix(squashed, p, _SquashAmount), 1.0);
}
varying mediump vec2 uv;
void main() {
	vec4 v = TreeVertex(_glesVertex);
	vec4 position = glstate_matrix_mvp * v;
	position.z += korva_LightShadowBias.x;
	if (korva_LightShadowBias.y > 0.5)
		position.z = max(position.z, -position.w);
	gl_Position = position;
	uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 uv;
void main() {
	if (texture2D(_MainTex, uv).a < _Cutoff)
		discard;
	gl_FragColor = vec4(0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightPositionRange;
varying vec3 toLight;
uniform mat4 _TerrainEngineBendTree;
uniform vec4 _Scale;
uniform vec4 _SquashPlaneNormal;
uniform float _SquashAmount;
uniform vec4 _Wind;
uniform vec4 _Time;
// The tree in its object space (the origin at its foot): scaled, bent by the wind's matrix, its
// height fluttering along the wind, then flattened towards the plane before the trunk that the
// billboard takes over at (_SquashAmount 1 keeps the tree whole).
vec4 TreeVertex(vec4 vertex) {
	vec3 p = vertex.xyz * _Scale.xyz;
	p = (_TerrainEngineBendTree * vec4(p, 0.0)).xyz;
	p += _Wind.xyz * (sin(_Time.y * 3.0 + p.x + p.z) * 0.02 * p.y);
	vec3 n = _SquashPlaneNormal.xyz;
	vec3 squashed = p - n * (dot(n, p) + _SquashPlaneNormal.w);
	return vec4(mix(squashed, p, _SquashAmount), 1.0);
}
varying mediump vec2 uv;
void main() {
	vec4 v = TreeVertex(_glesVertex);
	vec4 position = glstate_matrix_mvp * v;
	toLight = (_Object2World * v).xyz - _LightPositionRange.xyz;
	gl_Position = position;
	uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 uv;
uniform highp vec4 _LightPositionRange;
varying highp vec3 toLight;
void main() {
	if (texture2D(_MainTex, uv).a < _Cutoff)
		discard;
	highp float distance = min(length(toLight) * _LightPositionRange.w, 0.999);
	highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
	gl_FragColor = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
			}
		}
	}
}
Dependency "BillboardShader" = "Hidden/Nature/Soft Occlusion Rendertex"
Fallback Off
}
