Shader "Particles/Alpha Blended" {
// Particle quads: the texture times the vertex colour, blends over what is behind. The program
// blends the quad's texture-sheet frame with the next one, whose uv and blend the tangent carries.
Properties {
	_MainTex ("Particle Texture", 2D) = "white" {}
}
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	Lighting Off
	Cull Off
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
attribute vec4 _glesTANGENT;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 color;
varying mediump vec2 uv;
varying mediump vec3 next;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	color = _glesColor;
	uv = _glesMultiTexCoord0.xy;
	next = _glesTANGENT.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 color;
varying mediump vec2 uv;
varying mediump vec3 next;
void main() {
	gl_FragColor = color * mix(texture2D(_MainTex, uv), texture2D(_MainTex, next.xy), next.z);
}
#endif
"
			}
		}
	}
}
// Devices without programs: the first frame only.
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	Lighting Off
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	Blend SrcAlpha OneMinusSrcAlpha
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { Combine texture * primary }
	}
}
Fallback Off
}
