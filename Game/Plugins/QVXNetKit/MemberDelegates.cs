using System;

namespace QVXNetKit
{
    public delegate object MemberGetter(object source);

    public delegate void MemberSetter(object target, object value);

    // Fills the member maps of one type.
    public delegate void MapFiller(Type type, SafeDictionary<string, MemberMap> maps);

    public delegate object InstanceMaker();
}
