Shader "Tests/MirrorRed" {
SubShader { Pass { Lighting Off Color (1, 0, 0, 1) } }
}
