Shader "Hidden/Internal-GUITextureClipText" {
Properties {
	_MainTex ("Font Texture", 2D) = "white" {}
	_Color ("Text Color", Color) = (1,1,1,1)
}
SubShader {
	Lighting Off
	Blend SrcAlpha OneMinusSrcAlpha
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	ZTest Always
	// The text's vertex colour tinted by _Color, shaped by the glyphs' coverage and by the clip.
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { constantColor [_Color] Combine primary * constant, texture alpha * primary }
		SetTexture [_GUIClipTexture] { Combine previous, previous * texture alpha }
	}
}
}
