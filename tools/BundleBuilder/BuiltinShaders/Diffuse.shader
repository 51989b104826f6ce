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
	// Forward base: the ambient and the object's unimportant lights as spherical harmonics, up to
	// four vertex lights and the main directional light per pixel (the formula is in the README).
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
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 world = _Object2World * _glesVertex;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	vertexLighting = vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = n;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	gl_FragColor = vec4(albedo.rgb * (vertexLighting + _LightColor0.rgb * lit), albedo.a);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SHADOWS_OFF" "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
uniform vec4 korva_4LightPosX0, korva_4LightPosY0, korva_4LightPosZ0, korva_4LightAtten0;
uniform vec4 korva_LightColor0, korva_LightColor1, korva_LightColor2, korva_LightColor3;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 world = _Object2World * _glesVertex;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	vertexLighting = vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	vec4 toX = korva_4LightPosX0 - world.x;
	vec4 toY = korva_4LightPosY0 - world.y;
	vec4 toZ = korva_4LightPosZ0 - world.z;
	vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(1e-6));
	vec4 facing = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
	vec4 lit = facing / (1.0 + lengthSq * korva_4LightAtten0);
	vertexLighting += korva_LightColor0.rgb * lit.x + korva_LightColor1.rgb * lit.y +
		korva_LightColor2.rgb * lit.z + korva_LightColor3.rgb * lit.w;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = n;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	gl_FragColor = vec4(albedo.rgb * (vertexLighting + _LightColor0.rgb * lit), albedo.a);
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
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 world = _Object2World * _glesVertex;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	vertexLighting = vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	shadowPosition = _World2Shadow * world;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = n;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * (vertexLighting + _LightColor0.rgb * lit), albedo.a);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SHADOWS_SCREEN" "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 korva_SHAr, korva_SHAg, korva_SHAb, korva_SHBr, korva_SHBg, korva_SHBb, korva_SHC;
uniform vec4 korva_4LightPosX0, korva_4LightPosY0, korva_4LightPosZ0, korva_4LightAtten0;
uniform vec4 korva_LightColor0, korva_LightColor1, korva_LightColor2, korva_LightColor3;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 world = _Object2World * _glesVertex;
	vec3 n = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
	vec4 n1 = vec4(n, 1.0);
	vec4 n2 = n.xyzz * n.yzzx;
	vertexLighting = vec3(dot(korva_SHAr, n1), dot(korva_SHAg, n1), dot(korva_SHAb, n1)) +
		vec3(dot(korva_SHBr, n2), dot(korva_SHBg, n2), dot(korva_SHBb, n2)) + korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	vec4 toX = korva_4LightPosX0 - world.x;
	vec4 toY = korva_4LightPosY0 - world.y;
	vec4 toZ = korva_4LightPosZ0 - world.z;
	vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(1e-6));
	vec4 facing = max(vec4(0.0), (toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq));
	vec4 lit = facing / (1.0 + lengthSq * korva_4LightAtten0);
	vertexLighting += korva_LightColor0.rgb * lit.x + korva_LightColor1.rgb * lit.y +
		korva_LightColor2.rgb * lit.z + korva_LightColor3.rgb * lit.w;
	shadowPosition = _World2Shadow * world;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = n;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 vertexLighting;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), _WorldSpaceLightPos0.xyz));
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * (vertexLighting + _LightColor0.rgb * lit), albedo.a);
}
#endif
"
			}
		}
	}
	// Forward add: one more pixel light per pass, added over the base with its attenuation or
	// cookie.
	Pass {
		Name "FORWARD"
		Tags { "LightMode" = "ForwardAdd" }
		ZWrite Off Blend One One
		Fog { Color (0,0,0,0) }
		Program "vp" {
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= texture2D(_LightTexture0, lightCoord.xy).a;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= texture2D(_LightTexture0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT_COOKIE" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= textureCube(_LightTexture0, lightCoord.xyz).a * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= lightCoord.z > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
	lit *= texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	shadowPosition = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 shadowPosition;
uniform highp vec4 _LightShadowData;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
	shadowPosition = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 shadowPosition;
uniform highp vec4 _LightShadowData;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= texture2D(_LightTexture0, lightCoord.xy).a;
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
uniform vec4 _LightPositionRange;
varying highp vec3 fromLight;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
	fromLight = world.xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
uniform highp vec4 _LightShadowData;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= texture2D(_LightTexture0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
	lit *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
uniform vec4 _LightPositionRange;
varying highp vec3 fromLight;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
	fromLight = world.xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
varying highp vec3 fromLight;
uniform highp vec4 _LightShadowData;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= textureCube(_LightTexture0, lightCoord.xyz).a * texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
	lit *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _World2Object;
uniform vec4 _MainTex_ST;
uniform vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 lightCoord;
uniform mat4 _World2Shadow;
varying highp vec4 shadowPosition;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
void main() {
	vec4 world = _Object2World * _glesVertex;
	gl_Position = glstate_matrix_mvp * _glesVertex;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	worldNormal = (vec4(_glesNormal, 0.0) * _World2Object).xyz;
	toLight = _WorldSpaceLightPos0.xyz - world.xyz * _WorldSpaceLightPos0.w;
	lightCoord = _LightMatrix0 * world;
	shadowPosition = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _LightColor0;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 shadowPosition;
uniform highp vec4 _LightShadowData;
varying vec2 uv;
varying vec3 worldNormal;
varying vec3 toLight;
varying highp vec4 lightCoord;
void main() {
	vec4 albedo = texture2D(_MainTex, uv) * _Color;
	float lit = 2.0 * max(0.0, dot(normalize(worldNormal), normalize(toLight)));
	lit *= lightCoord.z > 0.0 ? texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a : 0.0;
	lit *= texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a;
	highp vec3 coord = shadowPosition.xyz / shadowPosition.w;
	lit *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0;
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lit, 0.0);
}
#endif
"
			}
		}
	}
	// Deferred lighting: the base pass writes the world normal (specular power 0 in alpha); the
	// final pass lights the texture with the light buffer and the ambient harmonics. Without
	// "HDR_LIGHT_PREPASS_ON" the buffer holds 2^-light.
	Pass {
		Name "PrePassBase"
		Tags { "LightMode" = "PrePassBase" }
		Fog { Mode Off }
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
varying highp vec3 normal;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 normal;
void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }
#endif
"
			}
		}
	}
	Pass {
		Name "PrePassFinal"
		Tags { "LightMode" = "PrePassFinal" }
		ZWrite Off
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
varying highp vec4 screenPos;
varying highp vec3 normal;
varying highp vec2 uv;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
uniform highp vec4 korva_SHAr;
uniform highp vec4 korva_SHAg;
uniform highp vec4 korva_SHAb;
uniform highp vec4 korva_SHBr;
uniform highp vec4 korva_SHBg;
uniform highp vec4 korva_SHBb;
uniform highp vec4 korva_SHC;
varying highp vec4 screenPos;
varying highp vec3 normal;
varying highp vec2 uv;
void main() {
	highp vec4 n = vec4(normalize(normal), 1.0);
	highp vec4 quadratic = n.xyzz * n.yzzx;
	highp vec3 ambient = vec3(dot(korva_SHAr, n), dot(korva_SHAg, n), dot(korva_SHAb, n)) +
		vec3(dot(korva_SHBr, quadratic), dot(korva_SHBg, quadratic), dot(korva_SHBb, quadratic)) +
		korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	highp vec4 stored = texture2D(_LightBuffer, screenPos.xy / screenPos.w * 0.5 + 0.5);
	highp vec3 light = -log2(max(stored.rgb, vec3(1.0 / 65536.0)));
	lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
	gl_FragColor = vec4(albedo.rgb * (light + ambient), albedo.a);
}
#endif
"
			}
			SubProgram "gles " {
				Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
varying highp vec4 screenPos;
varying highp vec3 normal;
varying highp vec2 uv;
void main() {
	highp vec4 position = glstate_matrix_mvp * _glesVertex;
	gl_Position = position;
	screenPos = position;
	normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
uniform highp vec4 korva_SHAr;
uniform highp vec4 korva_SHAg;
uniform highp vec4 korva_SHAb;
uniform highp vec4 korva_SHBr;
uniform highp vec4 korva_SHBg;
uniform highp vec4 korva_SHBb;
uniform highp vec4 korva_SHC;
varying highp vec4 screenPos;
varying highp vec3 normal;
varying highp vec2 uv;
void main() {
	highp vec4 n = vec4(normalize(normal), 1.0);
	highp vec4 quadratic = n.xyzz * n.yzzx;
	highp vec3 ambient = vec3(dot(korva_SHAr, n), dot(korva_SHAg, n), dot(korva_SHAb, n)) +
		vec3(dot(korva_SHBr, quadratic), dot(korva_SHBg, quadratic), dot(korva_SHBb, quadratic)) +
		korva_SHC.rgb * (n.x * n.x - n.y * n.y);
	highp vec4 stored = texture2D(_LightBuffer, screenPos.xy / screenPos.w * 0.5 + 0.5);
	highp vec3 light = stored.rgb;
	lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
	gl_FragColor = vec4(albedo.rgb * (light + ambient), albedo.a);
}
#endif
"
			}
		}
	}
}
// Devices without programs (OpenGL ES 1.x): the vertex-lit pass alone.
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
}
Fallback "VertexLit"
}
