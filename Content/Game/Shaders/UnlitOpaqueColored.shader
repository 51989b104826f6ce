Shader "Kit/Unlit Opaque Colored" {
Properties {
	_MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
}
// The opaque pieces of a kit batch, drawn unblended just before the rest of their batch (the tag
// puts it in the place of the renderer's material before it, the batch's): where the texture and the
// vertex colour are of full alpha, the kit's blended shaders write the source as it is, so this
// writes the same pixels without reading the screen (nor its depth, while that holds its clear).
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" "SortBeforePrevious" = "True" }
	LOD 100
	Cull Off
	Lighting Off
	ZWrite Off
	Fog { Mode Off }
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
