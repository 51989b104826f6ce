Shader "Hidden/Internal-Halo" {
// No Properties: _HaloFalloff is the render settings' global, which a material default would hide.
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
