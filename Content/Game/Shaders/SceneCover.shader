Shader "Game/Scene Cover" {
// Drawn by the main camera before anything else, at its near plane, under the opaque middle of an
// overlay panel: depth only, no colour, so the scene's pixels the panel hides fail the depth test
// before they are shaded. What the panel lets show is left as it was.
SubShader {
	Tags { "Queue" = "Background" "IgnoreProjector" = "True" "RenderType" = "Opaque" }
	Pass {
		Cull Off
		Lighting Off
		ZWrite On
		ZTest Always
		ColorMask 0
		Fog { Mode Off }
	}
}
}
