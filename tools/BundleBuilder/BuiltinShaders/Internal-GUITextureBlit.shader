Shader "Hidden/Internal-GUITextureBlit" {
Properties {
	_MainTex ("Texture", Any) = "white" {}
}
SubShader {
	Lighting Off
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	ZTest Always
	// The vertex colour tints the texture, copied without blending; the clip texture's alpha
	// is carried out, outside the clip rectangle nothing is kept.
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		AlphaTest Greater 0
		SetTexture [_MainTex] { Combine primary * texture }
		SetTexture [_GUIClipTexture] { Combine previous, previous * texture alpha }
	}
}
}
