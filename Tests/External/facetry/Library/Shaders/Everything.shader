// Every construct of the language once: the grammar tests check the tree it gives.
Shader "Test/Everything" {
Properties {
    _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
    [HideInInspector] [Other] _Offset ("Offset", Vector) = (1, 2, 3)
    _Scale ("Scale", Float) = (4, 3, 2, 1)
    _Cutoff ("Alpha cutoff", Float) = 0.5
    _Shininess ("Shininess", Range (0.01, 1)) = 0.078125
    _MainTex ("Base (RGB)", 2D) = "white" { TexGen SphereMap Matrix [_MainMatrix] LightmapMode }
    _Rect ("Rect", Rect) = "black" { Cube }
    _Cube ("Cube", CUBE) = "" {}
    _Volume ("Volume", 3D) = "gray"
}

Category {
    Tags { "Queue" = "Transparent" RenderType = Opaque }
    ZWrite Off
    Fog { Color (0, 0, 0, 0) Mode Exp2 Density 0.5 Range 1, [_FogEnd] }
    SubShader {
        LOD 200
        Tags { "LightMode" = "Always" }
        Material { Diffuse [_Color] Ambient (1, 1, 1) Shininess [_Shininess] }
        Pass {
            Name "base pass"
            Tags { "LightMode" = "ForwardBase" "PassTag" = "x" }
            Color (1, [_Cutoff], 0)
            Lighting On
            SeparateSpecular On
            AlphaToMask True
            ZWrite On
            ZTest Greater
            AlphaTest GEqual [_Cutoff]
            ColorMaterial AmbientAndDiffuse
            ColorMask RGB
            Cull Front
            Blend SrcAlpha OneMinusSrcAlpha, One Zero
            BlendOp RevSub, Max
            Offset 1, 2.7
            Stencil { Ref [_Ref] ReadMask 300 WriteMask 7 Comp Equal Pass Replace Fail IncrSat ZFail DecrWrap
                      CompFront Less PassFront Invert FailFront Zero ZFailFront IncrWrap
                      CompBack NotEqual PassBack DecrSat FailBack Keep ZFailBack Replace }
            BindChannels { Bind "vertex", vertex Bind "texcoord", texcoord0 Bind "tangent", TEXCOORD3 }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" ATTR2
                    Keywords { "DIRECTIONAL" "SHADOWS_OFF" }
                    Float 3 [_Cutoff]
                    Vector 0 [_Color]
                    Vector 1 [_Offset] 3
                    Matrix 4 [_Object2World]
                    Matrix 8 [_Rows] 3
                    SetTexture 0 [_MainTex] 2D
                    SetTexture 1 [_Cube] CUBE 3
                    SetTexture [_Volume] 3D
                    ConstBuffer "$Globals" 64
                    Vector 2 [_InBuffer]
                    BindCB "$Globals" 1
                    SetBuffer 2 [_Data]
                    "!!GLES first"
                    "!!GLES second"
                }
                SubProgram "d3d9 " { "vs_2_0" }
                SubProgram "glesdesktop " { "!!GLES desktop" }
                SubProgram { "!!GLES unnamed" }
            }
            SetTexture [_MainTex] { combine texture * primary Double }
            SetTexture [_MainTex] { ConstantColor (1, 0, 0, 1) Matrix [_MainMatrix] combine texture * previous, texture }
            SetTexture [_Rect]
        }
        GrabPass { Name "grab" "_GrabTexture" Tags { "A" = "1" } Tags { "A" = "2" "B" = "3" } }
        UsePass "Other/BASE"
    }
}
SubShader {
    Pass { }
}
CustomEditor "TestEditor"
Dependency "BaseMap" = "Test/Base"
Fallback "Test/Simple", 1
}
