Shader "Tests/WebCamUnlit" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader { Pass { Cull Off ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } }
}
