Shader "Hidden/Internal-Flare" {
SubShader {
	Tags { "Queue" = "Transparent" }
	Lighting Off
	Cull Off
	ZWrite Off
	ZTest Always
	Fog { Mode Off }
	// Flares add light: the global flare texture times the vertex colour. The texture is not a
	// property, so the material reads the global one the flare manager sets.
	Blend One One
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_FlareTexture] { Combine texture * primary }
	}
}
}
