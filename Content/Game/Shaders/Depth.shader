Shader "Kit/Depth" {
Properties {
	_MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
}
// Drawn before a panel's widgets when the panel asks for a depth pass: depth only, no colour,
// so what lies behind the panel is hidden from later transparent objects.
SubShader {
	Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
	Pass {
		Cull Off
		Lighting Off
		ZWrite On
		ColorMask 0
		Fog { Mode Off }
	}
}
}
