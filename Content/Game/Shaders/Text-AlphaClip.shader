Shader "Kit/Text (AlphaClip)" {
Properties {
	_MainTex ("Glyph coverage (A)", 2D) = "white" {}
	_ClipSharpness ("Clip edge sharpness (x, y)", Vector) = (1000, 1000, 0, 0)
}
// Dynamic-font text (the glyphs' coverage in the texture's alpha); nothing is drawn outside the clip rectangle. The panel gives the clip rectangle as the main texture's scale and offset: a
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
	if (max(abs(clip.x), abs(clip.y)) > 1.0)
		discard;
	gl_FragColor = vec4(color.rgb, color.a * texture2D(_MainTex, uv).a);
}
#endif
"
			}
		}
	}
}
}
