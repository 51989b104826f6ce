Shader "Tests/RigArm" {
SubShader { Pass { Lighting Off Cull Off Color (0.95, 0.55, 0.1, 1) } }
}
