Shader "Kit/Premultiplied Colored" {
Properties {
	_MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
}
// The widgets' vertex colour tints the texture.
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	LOD 100
	Cull Off
	Lighting Off
	ZWrite Off
	Fog { Mode Off }
	Blend One OneMinusSrcAlpha
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_MainTex] { Combine texture * primary }
	}
}
}
