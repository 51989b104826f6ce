Shader "GUI/Text Shader" {
Properties {
	_MainTex ("Font Texture", 2D) = "white" {}
	_Color ("Text Color", Color) = (1,1,1,1)
}
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	Lighting Off
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	Blend SrcAlpha OneMinusSrcAlpha
	// The text's vertex colour tinted by _Color, shaped by the glyphs' coverage in the alpha texture.
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { constantColor [_Color] Combine primary * constant }
		SetTexture [_MainTex] { Combine previous, texture alpha * previous }
	}
}
}
