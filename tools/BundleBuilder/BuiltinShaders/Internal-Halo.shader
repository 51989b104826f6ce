Shader "Hidden/Internal-Halo" {
Properties {
	_HaloFalloff ("Falloff", 2D) = "white" {}
}
SubShader {
	Tags { "Queue" = "Transparent" }
	Lighting Off
	Cull Off
	ZWrite Off
	Fog { Mode Off }
	// Halos add light: the vertex colour, faded by the falloff from the disc's centre to its rim.
	Blend One One
	BindChannels {
		Bind "vertex", vertex
		Bind "color", color
		Bind "TexCoord", texcoord
	}
	Pass {
		SetTexture [_HaloFalloff] { Combine primary * texture alpha }
	}
}
}
