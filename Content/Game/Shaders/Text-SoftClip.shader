Shader "Kit/Text (SoftClip)" {
Properties {
	_MainTex ("Glyph coverage (A)", 2D) = "white" {}
	_ClipSharpness ("Clip edge sharpness (x, y)", Vector) = (1000, 1000, 0, 0)
}
// Dynamic-font text (the glyphs' coverage in the texture's alpha); alpha fades to 0 towards the edges of the clip rectangle, over the softness
// (sharpness = half size / softness). The panel gives the clip rectangle as the main texture's scale and offset: a
// panel-space position p maps to p * scale + offset, -1 to 1 across the rectangle.
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	LOD 100
	Cull Off
	Lighting Off
	ZWrite Off
	Fog { Mode Off }
	Blend SrcAlpha OneMinusSrcAlpha
	Pass {
		Program "vp" {
			SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clip;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	color = _glesColor;
	uv = _glesMultiTexCoord0.xy;
	clip = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ClipSharpness;
varying lowp vec4 color;
varying highp vec2 uv;
varying highp vec2 clip;
void main() {
	highp vec2 factor = (vec2(1.0) - abs(clip)) * _ClipSharpness.xy;
	lowp vec4 c = vec4(color.rgb, color.a * texture2D(_MainTex, uv).a);
	c.a *= clamp(min(factor.x, factor.y), 0.0, 1.0);
	gl_FragColor = c;
}
#endif
"
			}
		}
	}
}
}
