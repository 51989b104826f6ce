Shader "Hidden/Internal-GUITexture" {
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
	// The widget's vertex colour tints the texture: white shows it as it is.
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { Combine primary * texture }
	}
}
}
