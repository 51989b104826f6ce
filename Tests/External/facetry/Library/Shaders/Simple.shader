Shader "Test/Simple" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Tags { "Queue" = "Geometry+1" }
        Pass { Name "Base" Material { Diffuse [_Color] } Lighting On }
        Pass { Name "Base" Color [_Color] }
    }
    Fallback Off
}
