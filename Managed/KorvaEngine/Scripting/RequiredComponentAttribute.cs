using System;

namespace KorvaEngine
{
    // Declares on a script class the components its game object must have; adding the script
    // adds them first, and removing the last of them is refused.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequiredComponentAttribute : Attribute
    {
        internal Type type0;
        internal Type type1;
        internal Type type2;

        public RequiredComponentAttribute(Type requiredComponent)
        {
            type0 = requiredComponent;
        }

        public RequiredComponentAttribute(Type requiredComponent, Type requiredComponent2)
        {
            type0 = requiredComponent;
            type1 = requiredComponent2;
        }

        public RequiredComponentAttribute(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            type0 = requiredComponent;
            type1 = requiredComponent2;
            type2 = requiredComponent3;
        }
    }
}
