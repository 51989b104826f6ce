Shader "Tests/RigDoor" {
SubShader { Pass { Lighting Off Cull Off Color (0.2, 0.7, 0.3, 1) } }
}
