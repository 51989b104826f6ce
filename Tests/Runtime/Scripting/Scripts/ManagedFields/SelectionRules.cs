using System;
using System.Collections.Generic;
using KorvaEngine;

// Fields the selection rules store (basePrivate, baseValue, baseProtected, chosen, chain,
// partner, single) and fields they leave out.
public class SelectionRules : SelectionBase
{
#pragma warning disable 169, 414, 649
    private int hidden;
    [SerializeField] private int chosen;
    protected int prot;
    internal int inter;
    protected internal int protectedInternal;
    public readonly int readOnly = 1;
    public static int shared;
    [NonSerialized] public int skipped;
    public const int constant = 1;
    public Action callback;
    public object anything;
    public long wide;
    public short narrow;
    public uint unsigned;
    public char letter;
    public NarrowKind narrowEnum;
    public Plain plain;
    public Chain chain;
    public SelectionRules partner;
    public double single;
    public double[] doubles;
    public List<long> longs;
    public int[,] grid;
    public List<List<int>> lists;
    public Dictionary<int, int> map;
    public int[][] jagged;
    public Bounds[] boxes;
    public AbstractItem[] abstracts;
    public NarrowKind[] narrowEnums;
#pragma warning restore 169, 414, 649

    public static bool ChainIsSet(SelectionRules rules)
    {
        return rules.chain != null;
    }
}

// Not marked serializable: never stored.
public class Plain
{
    public int value;
}

// Its field of its own class is never stored.
[Serializable]
public class Chain
{
    public int value;
    public Chain next;
}

[Serializable]
public abstract class AbstractItem
{
    public int value;
}
