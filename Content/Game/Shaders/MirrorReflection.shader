Shader "Game/MirrorReflection" {
Properties {
	_ReflectionTex ("Reflection", 2D) = "white" { TexGen ObjectLinear }
}
// A mirror surface: MirrorReflection renders the mirrored scene into _ReflectionTex and sets
// _ProjMatrix, which takes the surface's object-space positions to the main camera's screen in
// 0..1; the projective lookup then picks the reflection's pixel behind each screen pixel.
SubShader {
	Tags { "RenderType" = "Opaque" }
	Pass {
		Lighting Off
		SetTexture [_ReflectionTex] { Matrix [_ProjMatrix] combine texture }
	}
}
}
