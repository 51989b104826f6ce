using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KorvaEngine;

// One component per running tween: it reads its argument table from the registry, waits its
// delay, prepares its targets, applies one step per frame (per fixed step with a rigid body) and
// reports its start, steps and completion by message.
public partial class Tween : MonoBehaviour
{
    // The argument tables of every launched tween not yet disposed, newest first.
    public static TweenRegistry registry;
    // The camera fade object; the camera fade operations do nothing while it does not exist.
    public static GameObject cameraFade;

    public string id;
    public string kind;
    public string variant;
    public string tweenName;
    // The registry entry itself: what the steps write here is visible in the registry.
    public Hashtable arguments;
    public EasingFunction easing;
    public ApplyStep applyStep;
    public AudioSource audioSource;
    public Vector3[] vector3Targets;
    public Vector2[] vector2Targets;
    public Color[,] colorTargets;
    public float[] floatTargets;
    public Rect[] rectTargets;
    public PathSpline pathSpline;
    public EaseType easeType;
    public float duration;
    public float delay;
    // The delay as launched: every restart of a loop waits it again, whatever a pause took off.
    public float loopDelay;
    public LoopType loopType;
    public bool isRunning;
    public bool isPaused;
    public float runningTime;
    public float percentage;
    // Game time when the current delay began.
    public float delayStarted;
    public bool isLocal;
    // Set before the first restart of a loop or ping-pong and never cleared.
    public bool isRestart;
    public bool isReversed;
    // A paused delay is being resumed: the delay routine then starts the tween itself.
    public bool resumeAfterDelay;
    // The object has a rigid body: the tween steps in the fixed update.
    public bool usesPhysics;
    // Relative-to value of translations and rotations: 1 the object's own axes, 0 the world's.
    public int space;
    public Vector3 preUpdate;
    public Vector3 postUpdate;
    public ColorProperty colorProperty;
    public float lastRealTime;
    public bool useRealTime;
    // Set by Dispose: a tween disposed before it started (its table failed to read) never starts.
    bool disposed;
    // The instance ID of the object woken on, and the next tween woken on it: the woken tweens of
    // an object in the order they were added, as GetComponents(typeof(Tween)) gives them until
    // each is destroyed. The conflict check walks them rather than asking the engine for the
    // object's components.
    int m_OwnerID;
    Tween m_NextOnOwner;
    static readonly TweenOwnerTable s_FirstTweenOf = new TweenOwnerTable();
    // Whether the object has a rigid body: 1 or 0 while the launch adds the component to it, -1
    // otherwise.
    static int s_AddingWithBody = -1;

    // The object's transform, asked of the engine once: a step reads and writes it several times.
    Transform m_Transform;

    public new Transform transform
    {
        get { return m_Transform ?? (m_Transform = base.transform); }
    }

    // The name the component is added by, and the names its routines are started and stopped by.
    public const string ComponentClassName = "Tween";
    // The classes added for a table that can hold a look-at target (one given, or the one a
    // path's facing writes), for an object with a rigid body, and for both: only they have the
    // late step that turns toward the target, or the fixed step. A LateUpdate and a FixedUpdate
    // on every tween were two calls a frame each, nearly always to do nothing.
    public const string LookingClassName = "LookingTween";
    public const string PhysicsClassName = "PhysicsTween";
    public const string LookingPhysicsClassName = "LookingPhysicsTween";
    public const string DelayRoutineName = "DelayRoutine";
    public const string RestartRoutineName = "RestartRoutine";

    public enum LoopType
    {
        none,
        loop,
        pingPong
    }

    // The member's name is the shader property a colour tween drives.
    public enum ColorProperty
    {
        _Color,
        _SpecColor,
        _Emission,
        _ReflectColor
    }

    public delegate float EasingFunction(float start, float end, float value);

    public delegate void ApplyStep();

    // The argument keys.
    internal static class Keys
    {
        public const string id = "id";
        public const string kind = "kind";
        public const string variant = "variant";
        public const string target = "target";
        public const string name = "name";
        public const string duration = "duration";
        public const string delay = "delay";
        public const string ease = "ease";
        public const string loop = "loop";
        public const string colorproperty = "colorproperty";
        public const string space = "space";
        public const string local = "local";
        public const string realtime = "realtime";
        public const string startmessage = "startmessage";
        public const string updatemessage = "updatemessage";
        public const string completemessage = "completemessage";
        public const string param = "param";
        public const string childcopy = "childcopy";
        public const string lookat = "lookat";
        public const string from = "from";
        public const string to = "to";
        public const string amount = "amount";
        public const string speed = "speed";
        public const string position = "position";
        public const string rotation = "rotation";
        public const string scale = "scale";
        public const string x = "x";
        public const string y = "y";
        public const string z = "z";
        public const string color = "color";
        public const string r = "r";
        public const string g = "g";
        public const string b = "b";
        public const string a = "a";
        public const string alpha = "alpha";
        public const string withchildren = "withchildren";
        public const string audiosource = "audiosource";
        public const string audioclip = "audioclip";
        public const string volume = "volume";
        public const string pitch = "pitch";
        public const string path = "path";
        public const string jointopath = "jointopath";
        public const string facepath = "facepath";
        public const string lookahead = "lookahead";
        public const string up = "up";
        public const string axis = "axis";
        public const string lookduration = "lookduration";
    }

    // The kind and variant words; several are the same texts as keys.
    internal static class Words
    {
        public const string value = "value";
        public const string color = Keys.color;
        public const string audio = "audio";
        public const string move = "move";
        public const string scale = Keys.scale;
        public const string rotate = "rotate";
        public const string shake = "shake";
        public const string punch = "punch";
        public const string look = "look";
        public const string oneshot = "oneshot";
        public const string to = Keys.to;
        public const string by = "by";
        public const string add = "add";
        public const string position = Keys.position;
        public const string rotation = Keys.rotation;
        public const string floatVariant = "float";
        public const string vector2 = "vector2";
        public const string vector3 = "vector3";
        public const string rect = "rect";
    }

    const string IdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
    static readonly int[] s_IdDraws = new int[15];
    static readonly char[] s_IdCharacters = new char[15];

    static Tween()
    {
        registry = new TweenRegistry();
    }

    // Adds the table to the registry and the tween component to the object, which reads the
    // table back in its Awake.
    public static void Launch(GameObject target, Hashtable args)
    {
        var shortForm = args as ShortFormArgs;
        if (shortForm != null && shortForm.untouched)
        {
            // Neither the id nor the target is in it yet: the target written is the one checked,
            // and the id the one indexed.
            if ((object)target == null)
                throw NoGameObjectTarget();
            string id = MakeId();
            shortForm.SetWord(Keys.id, id);
            shortForm.SetTarget(target);
            registry.AddNewest(args, id);
            AddComponentOrUnregister(target, args, false);
            return;
        }
        if (!args.Contains(Keys.id))
            args[Keys.id] = MakeId();
        if (!args.Contains(Keys.target))
            args[Keys.target] = target;
        // Every tween's Awake walks the registry reading targets as game objects: an entry of
        // another type would fail them all, so it fails here, before it is registered.
        if (!(args[Keys.target] is GameObject))
            throw NoGameObjectTarget();
        registry.AddNewest(args);
        AddComponentOrUnregister(target, args, args.Contains(Keys.lookat) || args.Contains(Keys.facepath));
    }

    // An add that fails (a destroyed target) takes the table out again: no component would ever
    // dispose of it, and it would stay in the registry for good.
    static void AddComponentOrUnregister(GameObject target, Hashtable args, bool looks)
    {
        try
        {
            AddComponentTo(target, looks);
        }
        catch
        {
            registry.Remove(args);
            throw;
        }
    }

    // The tween class for the table (whether it can look) and the object (whether it has a body).
    static void AddComponentTo(GameObject target, bool looks)
    {
        bool body = target.rigidbody != null;
        // The Awake inside the add reads the answer rather than asking the engine again.
        s_AddingWithBody = body ? 1 : 0;
        try
        {
            if (body)
            {
                if (looks)
                    target.AddComponent(LookingPhysicsClassName);
                else
                    target.AddComponent(PhysicsClassName);
            }
            else if (looks)
                target.AddComponent(LookingClassName);
            else
                target.AddComponent(ComponentClassName);
        }
        finally
        {
            s_AddingWithBody = -1;
        }
    }

    bool HasBody()
    {
        return s_AddingWithBody >= 0 ? s_AddingWithBody == 1 : rigidbody != null;
    }

    static InvalidCastException NoGameObjectTarget()
    {
        return new InvalidCastException("Tween.Launch: the table's target is no GameObject.");
    }

    // (key, value, key, value ...) as a table; null for an odd count.
    public static Hashtable MakeArgs(params object[] keysAndValues)
    {
        if (keysAndValues.Length % 2 != 0)
        {
            Debug.LogError("Tween.MakeArgs: " + keysAndValues.Length + " elements are no list of key and value pairs: no table.");
            return null;
        }
        var table = new Hashtable(keysAndValues.Length / 2, TweenKeyComparer.Instance);
        for (int i = 0; i < keysAndValues.Length; i += 2)
            table.Add(keysAndValues[i], keysAndValues[i + 1]);
        return table;
    }

    // A short form's own table (a key and a value, then the duration): its keys are lower case, no
    // value is an integer or a double, and no caller holds it, so it is its own normalised copy.
    // While nothing but its launch has written to it, its settings are known without reading it:
    // the duration and the launch's words, every other setting the default. Its entries stay in
    // fields until a member other than a lookup or the count needs the table itself (a write, a
    // walk, a copy): the table is then filled in the order the entries came, as it was before.
    sealed class ShortFormArgs : TweenRegistry.SlotKeepingTable, IEnumerable
    {
        public readonly float duration;
        public string id;
        public string kind;
        public string variant;
        // Cleared by any write but the launch's own.
        public bool untouched = true;
        readonly string m_Key;
        // A vector value and the duration are boxed when first asked for, once: most launches
        // never read them through the table.
        object m_Value;
        readonly Vector3 m_Vector;
        readonly bool m_ValueIsVector;
        object m_BoxedDuration;
        readonly bool m_ValueIsTransform;
        GameObject m_Target;
        bool m_HasTarget;
        bool m_Filled;

        // The table itself starts at its smallest: while untouched it holds nothing, and its
        // bucket array was the largest allocation of a launch (a filled table grows as it fills).
        public ShortFormArgs(string key, object value, float duration) : base(0, TweenKeyComparer.Instance)
        {
            m_Key = key;
            m_Value = value;
            m_ValueIsTransform = value != null && value.GetType() == typeof(Transform);
            this.duration = duration;
        }

        public ShortFormArgs(string key, Vector3 value, float duration) : base(0, TweenKeyComparer.Instance)
        {
            m_Key = key;
            m_Vector = value;
            m_ValueIsVector = true;
            this.duration = duration;
        }

        object Value
        {
            get { return m_Value ?? (m_ValueIsVector ? (m_Value = m_Vector) : null); }
        }

        object BoxedDuration
        {
            get { return m_BoxedDuration ?? (m_BoxedDuration = duration); }
        }

        // While the table is not filled: the vector under the key, unboxed.
        public bool TryVector(string key, out Vector3 vector)
        {
            vector = m_Vector;
            return !m_Filled && m_ValueIsVector && key == m_Key;
        }

        // While untouched: whether the value under the key is a Transform (only the short form's
        // own value can be).
        public bool HoldsTransformUnder(string key)
        {
            return m_ValueIsTransform && key == m_Key;
        }

        // The launch's words, kept beside the table.
        public void SetWord(string key, string word)
        {
            if (key == Tween.Keys.id)
                id = word;
            else if (key == Tween.Keys.kind)
                kind = word;
            else if (key == Tween.Keys.variant)
                variant = word;
            if (m_Filled)
                base[key] = word;
        }

        // While untouched: the target the launch wrote, null before it did.
        public GameObject LaunchTarget
        {
            get { return untouched ? m_Target : null; }
        }

        public void SetTarget(GameObject target)
        {
            m_Target = target;
            m_HasTarget = true;
            if (m_Filled)
                base[Tween.Keys.target] = target;
        }

        // The entry under the key while the table is not filled.
        bool FindEntry(object key, out object value)
        {
            if (key == null)
                throw new ArgumentNullException("key");
            value = null;
            var text = key as string;
            if (text == null)
                return false;
            // By length first: a tween's first steps ask for a dozen keys the table does not hold
            // (its messages, speed, facing), and each text comparison was a call.
            int length = text.Length;
            if (length == m_Key.Length && string.Equals(text, m_Key))
            {
                value = Value;
                return true;
            }
            switch (length)
            {
            case 2:
                if (id == null || !string.Equals(text, Tween.Keys.id))
                    return false;
                value = id;
                return true;
            case 4:
                if (kind == null || !string.Equals(text, Tween.Keys.kind))
                    return false;
                value = kind;
                return true;
            case 6:
                if (!m_HasTarget || !string.Equals(text, Tween.Keys.target))
                    return false;
                value = m_Target;
                return true;
            case 7:
                if (variant == null || !string.Equals(text, Tween.Keys.variant))
                    return false;
                value = variant;
                return true;
            case 8:
                if (!string.Equals(text, Tween.Keys.duration))
                    return false;
                value = BoxedDuration;
                return true;
            }
            return false;
        }

        void Fill()
        {
            if (m_Filled)
                return;
            m_Filled = true;
            base.Add(m_Key, Value);
            base.Add(Tween.Keys.duration, BoxedDuration);
            if (kind != null)
                base[Tween.Keys.kind] = kind;
            if (variant != null)
                base[Tween.Keys.variant] = variant;
            if (id != null)
                base[Tween.Keys.id] = id;
            if (m_HasTarget)
                base[Tween.Keys.target] = m_Target;
        }

        public override object this[object key]
        {
            get
            {
                if (m_Filled)
                    return base[key];
                object value;
                FindEntry(key, out value);
                return value;
            }
            set
            {
                Fill();
                untouched = false;
                base[key] = value;
            }
        }

        // The table's Contains asks ContainsKey.
        public override bool Contains(object key)
        {
            if (m_Filled)
                return base.ContainsKey(key);
            object value;
            return FindEntry(key, out value);
        }

        public override bool ContainsKey(object key)
        {
            if (m_Filled)
                return base.ContainsKey(key);
            object value;
            return FindEntry(key, out value);
        }

        public override int Count
        {
            get
            {
                if (m_Filled)
                    return base.Count;
                return 2 + (kind != null ? 1 : 0) + (variant != null ? 1 : 0) + (id != null ? 1 : 0) + (m_HasTarget ? 1 : 0);
            }
        }

        public override void Add(object key, object value)
        {
            Fill();
            untouched = false;
            base.Add(key, value);
        }

        public override void Remove(object key)
        {
            Fill();
            untouched = false;
            base.Remove(key);
        }

        public override void Clear()
        {
            Fill();
            untouched = false;
            base.Clear();
        }

        public override bool ContainsValue(object value)
        {
            Fill();
            return base.ContainsValue(value);
        }

        public override object Clone()
        {
            Fill();
            return base.Clone();
        }

        public override void CopyTo(Array array, int arrayIndex)
        {
            Fill();
            base.CopyTo(array, arrayIndex);
        }

        public override IDictionaryEnumerator GetEnumerator()
        {
            Fill();
            return base.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }

        public override ICollection Keys
        {
            get
            {
                Fill();
                return base.Keys;
            }
        }

        public override ICollection Values
        {
            get
            {
                Fill();
                return base.Values;
            }
        }

        public override void GetObjectData(System.Runtime.Serialization.SerializationInfo info,
                                           System.Runtime.Serialization.StreamingContext context)
        {
            Fill();
            base.GetObjectData(info, context);
        }
    }

    // Integers and doubles become singles in the caller's table too; the keys of the returned
    // copy are lower-cased without regard to the current culture. A short form's table is
    // returned itself: copying it was the largest part of a launch.
    public static Hashtable NormalizeArgs(Hashtable args)
    {
        if (args is ShortFormArgs)
            return args;
        // The keys of numbers to convert, gathered first: the caller's table cannot change while
        // it is walked, and most tables have none.
        object[] numberKeys = null;
        int numbers = 0;
        foreach (DictionaryEntry entry in args)
        {
            if (entry.Value is int || entry.Value is double)
                (numberKeys ?? (numberKeys = new object[args.Count]))[numbers++] = entry.Key;
        }
        for (int i = 0; i < numbers; ++i)
        {
            object value = args[numberKeys[i]];
            args[numberKeys[i]] = value is int ? (float)(int)value : (float)(double)value;
        }
        // Room for the words a launch adds (kind, variant, id, target), so the table never grows.
        var lowered = new Hashtable(args.Count + 4, TweenKeyComparer.Instance);
        foreach (DictionaryEntry entry in args)
            lowered.Add(LowerKey(entry.Key.ToString()), entry.Value);
        return lowered;
    }

    // The key itself when it has no capital letter, as nearly every caller writes them.
    static string LowerKey(string key)
    {
        foreach (char c in key)
        {
            if (c >= 'A' && c <= 'Z' || c > '\u007f')
                return key.ToLowerInvariant();
        }
        return key;
    }

    // The vector under the key (a transform stands for the vector ofTransform takes from it; any
    // other value leaves the fallback); without the key, each of x, y, z present replaces that
    // component of the fallback.
    static Vector3 VectorFromArgs(Hashtable args, string key, Vector3 fallback, Func<Transform, Vector3> ofTransform)
    {
        var shortForm = args as ShortFormArgs;
        Vector3 vector;
        if (shortForm != null && shortForm.TryVector(key, out vector))
            return vector;
        if (args.Contains(key))
        {
            object value = args[key];
            if (value is Transform)
                return ofTransform((Transform)value);
            if (value is Vector3)
                return (Vector3)value;
            return fallback;
        }
        if (args.Contains(Keys.x))
            fallback.x = (float)args[Keys.x];
        if (args.Contains(Keys.y))
            fallback.y = (float)args[Keys.y];
        if (args.Contains(Keys.z))
            fallback.z = (float)args[Keys.z];
        return fallback;
    }

    // Fifteen draws of the engine's sequence, asked for in one call.
    public static string MakeId()
    {
        int[] draws = s_IdDraws;
        KorvaEngine.Random.FillRange(0, IdAlphabet.Length, draws);
        char[] characters = s_IdCharacters;
        for (int i = 0; i < draws.Length; ++i)
            characters[i] = IdAlphabet[draws[i]];
        return new string(characters);
    }

    void Awake()
    {
        GameObject owner = gameObject;
        m_OwnerID = owner.GetInstanceID();
        JoinOwner();
        try
        {
            ReadArgs(owner);
        }
        catch
        {
            Dispose();
            throw;
        }
        lastRealTime = Time.realtimeSinceStartup;
    }

    // A tween without a delay begins in its Start: only a delayed one needs a coroutine, and
    // making one for every tween was a large part of a launch.
    void Start()
    {
        if (arguments == null || disposed)
            return;
        if (delay > 0f)
            StartCoroutine(BeginAfterDelay());
        else
            BeginTween();
    }

    IEnumerator BeginAfterDelay()
    {
        yield return StartCoroutine(DelayRoutineName);
        BeginTween();
    }

    void Update()
    {
        // A body found after the launch (a later ReadArgs) has no fixed step to move it in.
        if (isRunning && (!usesPhysics || !HasFixedStep))
            RunFrame();
    }

    // Whether the class has the fixed step (the physics classes).
    protected virtual bool HasFixedStep
    {
        get { return false; }
    }

    // The fixed step of the physics classes.
    internal void FixedStep()
    {
        if (isRunning && usesPhysics)
            RunFrame();
    }

    // The late step of a tween that can look (LookingTween's LateUpdate).
    internal void LookAfterUpdate()
    {
        if (arguments == null || !arguments.Contains(Keys.lookat) || !isRunning ||
            !(kind == Words.move || kind == Words.shake || kind == Words.punch))
            return;
        try
        {
            ApproachLook(gameObject, arguments);
        }
        catch
        {
            Dispose();
            throw;
        }
    }

    void OnEnable()
    {
        if (!isPaused)
            return;
        isPaused = false;
        // A real-time tween would otherwise count the time spent paused on its next step.
        lastRealTime = Time.realtimeSinceStartup;
        if (delay > 0f)
        {
            resumeAfterDelay = true;
            ResumeDelay();
        }
    }

    // A tween that goes without Dispose (its object destroyed, or a bad callback value) leaves
    // the registry too, so that registry-wide operations never meet a dead target.
    void OnDestroy()
    {
        LeaveOwner();
        if (arguments != null)
            registry.Remove(arguments);
    }

    void JoinOwner()
    {
        var last = (Tween)s_FirstTweenOf.FindOrAdd(m_OwnerID, this);
        if ((object)last == null)
            return;
        while ((object)last.m_NextOnOwner != null)
            last = last.m_NextOnOwner;
        last.m_NextOnOwner = this;
    }

    void LeaveOwner()
    {
        var first = (Tween)s_FirstTweenOf.Find(m_OwnerID);
        if ((object)first == null)
            return;
        if (ReferenceEquals(first, this))
        {
            // The next one takes its place, or the owner leaves the table.
            s_FirstTweenOf.Set(m_OwnerID, m_NextOnOwner);
            return;
        }
        for (Tween before = first; (object)before.m_NextOnOwner != null; before = before.m_NextOnOwner)
        {
            if (ReferenceEquals(before.m_NextOnOwner, this))
            {
                before.m_NextOnOwner = m_NextOnOwner;
                return;
            }
        }
    }

    // A tween whose table fails to read (a value of the wrong type, an unknown member name) is
    // disposed as the error propagates, rather than failing again every frame.
    void RunFrame()
    {
        try
        {
            bool done = isReversed ? !(percentage > 0f) : !(percentage < 1f);
            if (done)
                CompleteTween();
            else
                StepTween();
        }
        catch
        {
            Dispose();
            throw;
        }
    }

    public void ReadArgs()
    {
        ReadArgs(gameObject);
    }

    void ReadArgs(GameObject owner)
    {
        // The newest table is nearly always the launch's own, an untouched short form that
        // holds its target in a field: the walk below would take it first.
        var newest = registry.Newest as ShortFormArgs;
        if (newest != null && ReferenceEquals(newest.LaunchTarget, owner))
            arguments = newest;
        else
        {
            foreach (Hashtable table in registry)
            {
                var target = (GameObject)table[Keys.target];
                if (ReferenceEquals(target, owner) || target == owner)
                {
                    arguments = table;
                    break;
                }
            }
        }
        if (arguments == null)
        {
            Debug.LogError("A Tween component on '" + gameObject.name + "' has no arguments: tweens start only through Tween.Launch.");
            Destroy(this);
            return;
        }
        var shortForm = arguments as ShortFormArgs;
        if (shortForm != null && shortForm.untouched)
        {
            id = shortForm.id;
            kind = shortForm.kind;
            variant = shortForm.variant;
            duration = shortForm.duration;
            if (HasBody())
                usesPhysics = true;
            delay = loopDelay = Defaults.delay;
            colorProperty = Defaults.colorProperty;
            loopType = LoopType.none;
            easeType = Defaults.easeType;
            space = Defaults.space;
            isLocal = Defaults.isLocal;
            useRealTime = Defaults.useRealTime;
            SelectEasing();
            return;
        }
        id = (string)arguments[Keys.id];
        kind = (string)arguments[Keys.kind];
        tweenName = (string)arguments[Keys.name];
        variant = (string)arguments[Keys.variant];
        duration = arguments.Contains(Keys.duration) ? (float)arguments[Keys.duration] : Defaults.duration;
        if (HasBody())
            usesPhysics = true;
        delay = loopDelay = arguments.Contains(Keys.delay) ? (float)arguments[Keys.delay] : Defaults.delay;
        colorProperty = ReadEnum(Keys.colorproperty, Defaults.colorProperty);
        loopType = ReadEnum(Keys.loop, LoopType.none);
        easeType = ReadEnum(Keys.ease, Defaults.easeType);
        space = (int)ReadEnum(Keys.space, (Space)Defaults.space);
        isLocal = arguments.Contains(Keys.local) ? (bool)arguments[Keys.local] : Defaults.isLocal;
        useRealTime = arguments.Contains(Keys.realtime) ? (bool)arguments[Keys.realtime] : Defaults.useRealTime;
        SelectEasing();
    }

    // The enumeration itself, or a member's name in any letter case.
    T ReadEnum<T>(string key, T fallback)
    {
        if (!arguments.Contains(key))
            return fallback;
        object value = arguments[key];
        if (value != null && value.GetType() == typeof(T))
            return (T)value;
        return ParseMember<T>((string)value);
    }

    // Enum.Parse ignoring case, but by ordinal rules: the current culture must not decide
    // whether "INQUAD" names inQuad.
    static T ParseMember<T>(string name)
    {
        if (name == null)
            throw new ArgumentNullException("value");
        foreach (string member in Enum.GetNames(typeof(T)))
        {
            if (string.Equals(member, name.Trim(), StringComparison.OrdinalIgnoreCase))
                return (T)Enum.Parse(typeof(T), member);
        }
        throw new ArgumentException("Requested value '" + name + "' was not found.");
    }

    // Runs the target preparation of the tween's kind and variant and keeps its apply step; a
    // kind or variant without one prepares nothing.
    public void PrepareTargets()
    {
        switch (kind)
        {
        case Words.value:
            PrepareValueTargets();
            break;
        case Words.look:
            if (variant == Words.to)
            {
                PrepareLook();
                applyStep = StepLook;
            }
            break;
        case Words.shake:
            PrepareShake();
            break;
        case Words.punch:
            PreparePunch();
            break;
        case Words.audio:
            if (variant == Words.to)
                PrepareAudio();
            break;
        case Words.oneshot:
            PrepareOneShot();
            break;
        case Words.color:
            if (variant == Words.to)
            {
                PrepareColor();
                applyStep = StepColor;
            }
            break;
        case Words.move:
            switch (variant)
            {
            case Words.to:
                if (arguments.Contains(Keys.path))
                {
                    PrepareMoveAlongPath();
                    applyStep = StepMoveAlongPath;
                }
                else
                {
                    PrepareMoveTo();
                    applyStep = StepMoveTo;
                }
                break;
            case Words.by:
            case Words.add:
                PrepareMoveBy();
                applyStep = StepMoveBy;
                break;
            }
            break;
        case Words.scale:
            switch (variant)
            {
            case Words.to:
                PrepareScaleTo();
                applyStep = StepScale;
                break;
            case Words.by:
                PrepareScaleBy();
                applyStep = StepScale;
                break;
            case Words.add:
                PrepareScaleAdd();
                applyStep = StepScale;
                break;
            }
            break;
        case Words.rotate:
            switch (variant)
            {
            case Words.to:
                PrepareRotateTo();
                applyStep = StepRotateTo;
                break;
            case Words.add:
                PrepareRotateAdd();
                applyStep = StepRotateBy;
                break;
            case Words.by:
                PrepareRotateBy();
                applyStep = StepRotateBy;
                break;
            }
            break;
        }
    }

    // The start step: after the delay, on resuming a paused delay, and on every restart.
    public void BeginTween()
    {
        try
        {
            if (!SendCallback(Keys.startmessage))
                return;
            if (!isRestart)
            {
                ResolveConflicts();
                PrepareTargets();
            }
            // Given way to another tween, or found nothing to drive: nothing may touch it now.
            if (disposed)
                return;
            if (kind == Words.oneshot && audioSource != null)
                audioSource.PlayOneShot(audioSource.clip, 1f);
            isRunning = true;
        }
        catch
        {
            Dispose();
            throw;
        }
    }

    public void StepTween()
    {
        if (applyStep != null)
            applyStep();
        if (SendCallback(Keys.updatemessage))
            AdvancePercentage();
    }

    public void CompleteTween()
    {
        isRunning = false;
        percentage = percentage > 0.5f ? 1f : 0f;
        if (applyStep != null)
            applyStep();
        // A value tween reports its completing step as every step, then once more, so the
        // receiver's last two parameters are the end value itself, each in a box of its own.
        if (kind == Words.value)
        {
            if (!SendCallback(Keys.updatemessage))
                return;
            if (arguments.Contains(UpdateParamKey))
                arguments[UpdateParamKey] = RuntimeHelpers.GetObjectValue(arguments[UpdateParamKey]);
            if (!SendCallback(Keys.updatemessage))
                return;
        }
        if (loopType != LoopType.none)
            LoopTween();
        else
            Dispose();
        SendCallback(Keys.completemessage);
    }

    public void LoopTween()
    {
        switch (loopType)
        {
        case LoopType.loop:
            percentage = 0f;
            runningTime = 0f;
            if (applyStep != null)
                applyStep();
            StartCoroutine(RestartRoutineName);
            break;
        case LoopType.pingPong:
            isReversed = !isReversed;
            runningTime = 0f;
            StartCoroutine(RestartRoutineName);
            break;
        }
    }

    public void AdvancePercentage()
    {
        if (useRealTime)
            runningTime += Time.realtimeSinceStartup - lastRealTime;
        else
            runningTime += Time.deltaTime;
        percentage = isReversed ? 1f - runningTime / duration : runningTime / duration;
        lastRealTime = Time.realtimeSinceStartup;
    }

    // False when a callback value that is no method name destroyed the component: the caller
    // must not go on with it.
    public bool SendCallback(string messageKey)
    {
        if (!arguments.Contains(messageKey) || arguments.Contains(Keys.childcopy))
            return true;
        string targetKey = messageKey + Keys.target;
        GameObject receiver = arguments.Contains(targetKey) ? (GameObject)arguments[targetKey] : gameObject;
        object message = arguments[messageKey];
        if (message is string)
        {
            receiver.SendMessage((string)message, arguments[messageKey + Keys.param], SendMessageOptions.DontRequireReceiver);
            return true;
        }
        Debug.LogError("A tween on '" + gameObject.name + "' ends: its " + messageKey + " is no method name but " +
                       (message == null ? "null" : message.GetType().Name) + ".");
        DestroyImmediate(this);
        return false;
    }

    public void Dispose()
    {
        disposed = true;
        registry.RemoveNewestWithId(id);
        Destroy(this);
    }

    // A new tween replaces a running one of the same kind and variant whose arguments differ, and
    // gives way to an identical one; a value tween earlier on the object stops the examination.
    public void ResolveConflicts()
    {
        var next = (Tween)s_FirstTweenOf.Find(m_OwnerID);
        while ((object)next != null)
        {
            Tween other = next;
            next = other.m_NextOnOwner;
            if (other.kind == Words.value)
                return;
            if (!other.isRunning || other.kind != kind)
                continue;
            if (other.variant != variant)
                return;
            if (other.arguments.Count != arguments.Count)
            {
                other.Dispose();
                return;
            }
            bool differs = false;
            foreach (DictionaryEntry entry in arguments)
            {
                if (!other.arguments.Contains(entry.Key))
                {
                    other.Dispose();
                    return;
                }
                if (!Equals(other.arguments[entry.Key], entry.Value) && (string)entry.Key != Keys.id)
                {
                    differs = true;
                    break;
                }
            }
            if (differs)
            {
                other.Dispose();
                return;
            }
            Dispose();
        }
    }

    public void ResumeDelay()
    {
        StartCoroutine(DelayRoutineName);
    }

    IEnumerator DelayRoutine()
    {
        delayStarted = Time.time;
        yield return new WaitForSeconds(delay);
        if (resumeAfterDelay)
        {
            resumeAfterDelay = false;
            BeginTween();
        }
    }

    // Marked a restart before its wait, so that a pause in the wait resumes as a restart and
    // prepares no targets again.
    IEnumerator RestartRoutine()
    {
        isRestart = true;
        delay = loopDelay;
        if (delay > 0f)
        {
            delayStarted = Time.time;
            yield return new WaitForSeconds(delay);
        }
        BeginTween();
    }
}
