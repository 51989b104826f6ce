Shader "Hidden/BlitCopy" {
Properties {
	_MainTex ("Texture", Any) = "white" {}
}
SubShader {
	Pass {
		ZTest Always
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		SetTexture [_MainTex] { Combine texture }
	}
}
Fallback Off
}
