Shader "Kit/Text" {
Properties {
	_MainTex ("Glyph coverage (A)", 2D) = "white" {}
}
// Text of a dynamic font: the vertex colour, shaped by the glyphs' coverage in the texture's alpha.
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	LOD 100
	Cull Off
	Lighting Off
	ZWrite Off
	Fog { Mode Off }
	Blend SrcAlpha OneMinusSrcAlpha
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { Combine primary }
		SetTexture [_MainTex] { Combine previous, texture alpha * previous }
	}
}
}
