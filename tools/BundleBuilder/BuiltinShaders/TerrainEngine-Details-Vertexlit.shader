Shader "Hidden/TerrainEngine/Details/Vertexlit" {
// Mesh details: the texture times the vertex colour (the prototype's tint) as the lit material.
Properties {
	_MainTex ("Main Texture", 2D) = "white" {}
}
SubShader {
	Tags { "RenderType" = "Opaque" }
	Pass {
		Tags { "LightMode" = "Vertex" }
		ColorMaterial AmbientAndDiffuse
		Lighting On
		SetTexture [_MainTex] {
			Combine texture * primary DOUBLE, texture * primary
		}
	}
}
Fallback "VertexLit"
}
