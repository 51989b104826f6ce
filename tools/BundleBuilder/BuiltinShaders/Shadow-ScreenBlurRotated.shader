Shader "Hidden/Shadow-ScreenBlurRotated" {
Properties {
	_MainTex ("Collected shadows", 2D) = "white" {}
}
// The average of eight samples of the collected screen-space shadows around each pixel, the
// pattern turned per pixel so that neighbours sample apart.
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
highp vec2 Turned(highp vec2 offset, highp vec2 rotation) {
	return vec2(offset.x * rotation.x - offset.y * rotation.y, offset.x * rotation.y + offset.y * rotation.x);
}
void main() {
	highp float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
	highp vec2 r = vec2(cos(angle), sin(angle));
	lowp vec4 sum = texture2D(_MainTex, uv + Turned(_BlurOffsets0.xy, r)) + texture2D(_MainTex, uv + Turned(_BlurOffsets1.xy, r)) +
		texture2D(_MainTex, uv + Turned(_BlurOffsets2.xy, r)) + texture2D(_MainTex, uv + Turned(_BlurOffsets3.xy, r)) +
		texture2D(_MainTex, uv + Turned(_BlurOffsets4.xy, r)) + texture2D(_MainTex, uv + Turned(_BlurOffsets5.xy, r)) +
		texture2D(_MainTex, uv + Turned(_BlurOffsets6.xy, r)) + texture2D(_MainTex, uv + Turned(_BlurOffsets7.xy, r));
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
