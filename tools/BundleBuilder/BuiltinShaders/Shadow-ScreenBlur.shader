Shader "Hidden/Shadow-ScreenBlur" {
Properties {
	_MainTex ("Collected shadows", 2D) = "white" {}
}
// The average of eight samples of the collected screen-space shadows around each pixel.
SubShader {
	Pass {
		ZTest Always Cull Off ZWrite Off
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
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
void main() {
	lowp vec4 sum = texture2D(_MainTex, uv + _BlurOffsets0.xy) + texture2D(_MainTex, uv + _BlurOffsets1.xy) +
		texture2D(_MainTex, uv + _BlurOffsets2.xy) + texture2D(_MainTex, uv + _BlurOffsets3.xy) +
		texture2D(_MainTex, uv + _BlurOffsets4.xy) + texture2D(_MainTex, uv + _BlurOffsets5.xy) +
		texture2D(_MainTex, uv + _BlurOffsets6.xy) + texture2D(_MainTex, uv + _BlurOffsets7.xy);
	gl_FragColor = sum * 0.125;
}
#endif
"
			}
		}
	}
}
Fallback Off
}
