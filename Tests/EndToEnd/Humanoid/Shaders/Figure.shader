Shader "Tests/Figure" {
SubShader { Pass { Lighting Off Cull Off Color (0.3, 0.8, 0.45, 1) } }
}
