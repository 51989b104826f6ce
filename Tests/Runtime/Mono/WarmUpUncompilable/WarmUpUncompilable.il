// A script whose message the runtime's compiler refuses: C# cannot write such a body.
.assembly extern mscorlib {}
.assembly WarmUpUncompilable {}
.class public auto ansi beforefieldinit WarmUpUncompilable.UncompilableScript extends [mscorlib]System.Object
{
  // An add with nothing on the stack.
  .method public hidebysig instance void Update() cil managed
  {
    .maxstack 2
    add
    ret
  }
  .method public hidebysig specialname rtspecialname instance void .ctor() cil managed
  {
    ldarg.0
    call instance void [mscorlib]System.Object::.ctor()
    ret
  }
}
