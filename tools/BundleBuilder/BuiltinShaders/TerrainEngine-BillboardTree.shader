Shader "Hidden/TerrainEngine/BillboardTree" {
// Far trees: each quad is spread from the tree's foot along the imposter camera's right and up
// by its second UV, cut from the atlas slot of its first UV and tinted by the vertex colour.
// Looked at from above (_TreeBillboardCameraPos.w, 1 - cos of the elevation) the quad moves
// towards the camera so that it stays before the terrain it stands on; it fades out over the
// last tenth of the squared tree distance.
Properties {
	_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
}
SubShader {
	Tags { "Queue" = "Transparent-100" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard" }
	Pass {
		ColorMask RGB
		Cull Off
		Lighting Off
		ZWrite On
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _TreeBillboardCameraRight;
uniform vec4 _TreeBillboardCameraUp;
uniform vec4 _TreeBillboardCameraFront;
uniform vec4 _TreeBillboardCameraPos;
uniform vec4 _TreeBillboardDistances;
varying lowp vec4 color;
varying mediump vec2 uv;
void main() {
	vec3 p = _glesVertex.xyz;
	vec2 away = p.xz - _TreeBillboardCameraPos.xz;
	float distanceSqr = dot(away, away);
	p += _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
	p -= _TreeBillboardCameraFront.xyz * abs(_glesMultiTexCoord0.y) * _TreeBillboardCameraPos.w;
	gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
	uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
	color = _glesColor;
	float range = max(_TreeBillboardDistances.x, 0.0001);
	color.a *= clamp((range - distanceSqr) / (0.1 * range), 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying mediump vec2 uv;
void main() {
	lowp vec4 texel = texture2D(_MainTex, uv);
	if (texel.a * color.a < 0.5)
		discard;
	gl_FragColor = vec4(texel.rgb * color.rgb, 1.0);
}
#endif
"
			}
		}
	}
}
Fallback Off
}
