Shader "Hidden/Internal-GUITextureClip" {
Properties {
	_MainTex ("Texture", Any) = "white" {}
}
SubShader {
	Lighting Off
	Blend SrcAlpha OneMinusSrcAlpha
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	ZTest Always
	// The vertex colour tints the texture; the clip texture, projected from the GUI coordinates,
	// takes away what lies outside the clip rectangle.
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { Combine primary * texture }
		SetTexture [_GUIClipTexture] { Combine previous, previous * texture alpha }
	}
}
}
