using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.TestRunner
{
    // Runs the NUnit-attributed tests of an assembly: every [Test], [TestCase] and [TestCaseSource]
    // method of every [TestFixture] class, in name order, on one fixture object per class (as NUnit
    // does), between its [TestFixtureSetUp] and [TestFixtureTearDown] and each between [SetUp] and
    // [TearDown]. Parameters take their [Values] in every combination; [ExpectedException], [Ignore],
    // Assert.Pass, Assert.Ignore and Assert.Inconclusive count as NUnit counts them. Any other NUnit
    // attribute, or a test method this runner cannot call, is a failure: no test may silently not run.
    // The engine host calls Run on the loaded test assembly; assemblies that need no engine are run
    // from the command line by Main. Both end with "N passed, N failed".
    public static class ManagedTestRunner
    {
        // mono KorvaTestRunner.exe <test assembly> [<fixture's full name>]
        public static int Main(string[] arguments)
        {
            if (arguments.Length < 1 || arguments.Length > 2)
            {
                Console.Error.WriteLine("usage: KorvaTestRunner.exe <test assembly> [<fixture>]");
                return 2;
            }
            int passed;
            int failed;
            Assembly tests;
            try
            {
                tests = Assembly.LoadFrom(arguments[0]);
            }
            catch (Exception exception)
            {
                Console.WriteLine("FAIL: the test assembly " + arguments[0] + " could not be loaded: " + exception.Message);
                return 1;
            }
            RunAssembly(tests, arguments.Length == 2 ? arguments[1] : null, out passed, out failed);
            Console.WriteLine(passed + " passed, " + failed + " failed");
            return failed == 0 && passed > 0 ? 0 : 1;
        }

        public static void Run(string assemblyName, out int passed, out int failed)
        {
            Assembly tests = null;
            foreach (Assembly loaded in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (loaded.GetName().Name == assemblyName)
                    tests = loaded;
            }
            if (tests == null)
            {
                Console.WriteLine("FAIL: the test assembly " + assemblyName + " is not loaded");
                passed = 0;
                failed = 1;
                return;
            }
            // A developer's run in the host: KORVA_TEST_FIXTURE names fixtures (full names, comma
            // separated) to run in that order, to show what one leaves for the next;
            // KORVA_TEST_SHUFFLE=<seed> runs every fixture in an order drawn from the seed.
            string only = Environment.GetEnvironmentVariable("KORVA_TEST_FIXTURE");
            string shuffle = Environment.GetEnvironmentVariable("KORVA_TEST_SHUFFLE");
            int seed = 0;
            if (!string.IsNullOrEmpty(shuffle) && !int.TryParse(shuffle, out seed))
            {
                Console.WriteLine("FAIL: KORVA_TEST_SHUFFLE is not a whole number: " + shuffle);
                passed = 0;
                failed = 1;
                return;
            }
            RunAssembly(tests, string.IsNullOrEmpty(only) ? null : only, out passed, out failed,
                        string.IsNullOrEmpty(shuffle) ? (int?)null : seed);
        }

        // What one run of a test method came to.
        enum Outcome { Passed, Failed, Ignored, Inconclusive }

        class Counts
        {
            public int passed;
            public int failed;
            public int ignored;
        }

        // One call of a test method: its arguments and what NUnit expects of it.
        class TestCall
        {
            public string name;
            public object[] arguments = new object[0];
            public bool hasExpectedResult;
            public object expectedResult;
            public Type expectedException;
            public string expectedExceptionName;
            public string expectedMessage;
            public string ignoreReason;   // non-null: not run, counted as ignored
            public string setupError;     // non-null: the case could not be built; counted as failed
        }

        // The NUnit attributes this runner honours; NUnit's descriptive ones change nothing it runs.
        static readonly Type[] SupportedAttributes =
        {
            typeof(TestFixtureAttribute), typeof(TestAttribute), typeof(TestCaseAttribute),
            typeof(TestCaseSourceAttribute), typeof(ValuesAttribute), typeof(ExpectedExceptionAttribute),
            typeof(IgnoreAttribute), typeof(SetUpAttribute), typeof(TearDownAttribute),
            typeof(TestFixtureSetUpAttribute), typeof(TestFixtureTearDownAttribute),
            typeof(CategoryAttribute), typeof(DescriptionAttribute), typeof(CombinatorialAttribute),
        };

        // fixtureNames: those fixtures (full names, comma separated) in that order, or every fixture
        // in name order when null; a shuffle seed then reorders them.
        static void RunAssembly(Assembly tests, string fixtureNames, out int passed, out int failed, int? shuffleSeed = null)
        {
            Counts counts = new Counts();
            List<Type> fixtures = new List<Type>();
            foreach (Type type in tests.GetTypes())
            {
                if (type.IsDefined(typeof(TestFixtureAttribute), false))
                    fixtures.Add(type);
            }
            fixtures.Sort((a, b) => string.CompareOrdinal(a.FullName, b.FullName));
            if (fixtureNames != null)
            {
                List<Type> named = new List<Type>();
                foreach (string name in fixtureNames.Split(','))
                {
                    Type found = fixtures.Find(type => type.FullName == name.Trim());
                    if (found == null)
                    {
                        Console.WriteLine("FAIL: no test fixture " + name.Trim() + " in " + tests.GetName().Name);
                        ++counts.failed;
                    }
                    else
                        named.Add(found);
                }
                fixtures = named;
            }
            else if (fixtures.Count == 0)
            {
                Console.WriteLine("FAIL: no test fixture in " + tests.GetName().Name);
                ++counts.failed;
            }
            if (shuffleSeed.HasValue)
            {
                Console.WriteLine("fixtures shuffled with seed " + shuffleSeed.Value);
                Random draw = new Random(shuffleSeed.Value);
                for (int i = fixtures.Count - 1; i > 0; --i)
                {
                    int j = draw.Next(i + 1);
                    Type swapped = fixtures[i];
                    fixtures[i] = fixtures[j];
                    fixtures[j] = swapped;
                }
            }
            foreach (Type fixture in fixtures)
                RunFixture(fixture, counts);
            if (counts.ignored > 0)
                Console.WriteLine(counts.ignored + " ignored");
            passed = counts.passed;
            failed = counts.failed;
        }

        static void RunFixture(Type fixture, Counts counts)
        {
            string unsupported = UnsupportedAttribute(fixture);
            TestFixtureAttribute fixtureAttribute = (TestFixtureAttribute)Attribute.GetCustomAttribute(fixture, typeof(TestFixtureAttribute));
            if (unsupported == null && fixtureAttribute.Arguments != null && fixtureAttribute.Arguments.Length > 0)
                unsupported = "[TestFixture] with arguments";
            if (unsupported != null)
            {
                ++counts.failed;
                Console.WriteLine("FAIL " + fixture.FullName + ": " + unsupported + " is not supported by this runner");
                return;
            }
            IgnoreAttribute fixtureIgnore = (IgnoreAttribute)Attribute.GetCustomAttribute(fixture, typeof(IgnoreAttribute));

            MethodInfo[] methods = fixture.GetMethods(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static);
            Array.Sort(methods, (a, b) => string.CompareOrdinal(a.Name, b.Name));
            MethodInfo[] setUps = FindAllWith(methods, typeof(SetUpAttribute), true);
            MethodInfo[] tearDowns = FindAllWith(methods, typeof(TearDownAttribute), false);
            object instance = null;
            Exception fixtureFailure = null;
            if (fixtureIgnore == null)
            {
                fixtureFailure = Call(() => instance = Activator.CreateInstance(fixture));
                if (fixtureFailure == null)
                    fixtureFailure = CallAll(FindAllWith(methods, typeof(TestFixtureSetUpAttribute), true), instance, true);
            }
            foreach (MethodInfo method in methods)
            {
                if (!IsTestMethod(method))
                {
                    string stray = UnsupportedAttribute(method);
                    if (stray != null)
                        Report(counts, fixture.FullName + "." + method.Name, Outcome.Failed, stray + " is not supported by this runner");
                    continue;
                }
                foreach (TestCall call in CallsOf(fixture, method))
                {
                    string name = fixture.FullName + "." + call.name;
                    if (fixtureIgnore != null)
                        Report(counts, name, Outcome.Ignored, fixtureIgnore.Reason);
                    else if (call.setupError != null)
                        Report(counts, name, Outcome.Failed, call.setupError);
                    else if (call.ignoreReason != null)
                        Report(counts, name, Outcome.Ignored, call.ignoreReason);
                    else if (fixtureFailure != null)
                        Report(counts, name, Outcome.Failed, "fixture set-up: " + fixtureFailure);
                    else
                        RunCall(counts, name, method, call, instance, setUps, tearDowns);
                }
            }
            if (instance == null)
                return;
            Exception tearDownFailure = CallAll(FindAllWith(methods, typeof(TestFixtureTearDownAttribute), false), instance, false);
            if (tearDownFailure != null)
                Report(counts, fixture.FullName + " (fixture tear-down)", Outcome.Failed, tearDownFailure.ToString());
        }

        static void RunCall(Counts counts, string name, MethodInfo method, TestCall call, object instance,
                            MethodInfo[] setUps, MethodInfo[] tearDowns)
        {
            Outcome outcome = Outcome.Passed;
            string detail = null;
            Exception failure = CallAll(setUps, instance, true);
            if (failure != null)
            {
                outcome = Outcome.Failed;
                detail = "set-up: " + failure;
            }
            else
            {
                object result = null;
                failure = Call(() => result = method.Invoke(method.IsStatic ? null : instance, call.arguments));
                Judge(call, failure, result, out outcome, out detail);
                Exception tearDownFailure = CallAll(tearDowns, instance, false);
                if (tearDownFailure != null && outcome != Outcome.Failed)
                {
                    outcome = Outcome.Failed;
                    detail = "tear-down: " + tearDownFailure;
                }
            }
            Report(counts, name, outcome, detail);
        }

        // Decides a call's outcome from what it threw and returned, as NUnit does.
        static void Judge(TestCall call, Exception thrown, object result, out Outcome outcome, out string detail)
        {
            detail = null;
            if (thrown is SuccessException)
                thrown = null;
            if (thrown is IgnoreException)
            {
                outcome = Outcome.Ignored;
                detail = thrown.Message;
                return;
            }
            if (thrown is InconclusiveException)
            {
                outcome = Outcome.Inconclusive;
                detail = thrown.Message;
                return;
            }
            bool expectsException = call.expectedException != null || call.expectedExceptionName != null;
            if (expectsException)
            {
                string wanted = call.expectedException != null ? call.expectedException.FullName : call.expectedExceptionName;
                if (thrown == null)
                {
                    outcome = Outcome.Failed;
                    detail = wanted + " was expected";
                }
                else if (thrown is AssertionException || thrown.GetType().FullName != wanted)
                {
                    outcome = Outcome.Failed;
                    detail = wanted + " was expected, got " + thrown;
                }
                else if (call.expectedMessage != null && thrown.Message != call.expectedMessage)
                {
                    outcome = Outcome.Failed;
                    detail = "the message \"" + call.expectedMessage + "\" was expected, got \"" + thrown.Message + "\"";
                }
                else
                    outcome = Outcome.Passed;
                return;
            }
            if (thrown != null)
            {
                outcome = Outcome.Failed;
                detail = thrown.ToString();
                return;
            }
            if (call.hasExpectedResult && !object.Equals(call.expectedResult, result) &&
                !NumbersEqual(call.expectedResult, result))
            {
                outcome = Outcome.Failed;
                detail = "expected result " + Show(call.expectedResult) + ", got " + Show(result);
                return;
            }
            outcome = Outcome.Passed;
        }

        static void Report(Counts counts, string name, Outcome outcome, string detail)
        {
            switch (outcome)
            {
            case Outcome.Passed:
                ++counts.passed;
                Console.WriteLine("PASS " + name);
                break;
            case Outcome.Failed:
                ++counts.failed;
                Console.WriteLine("FAIL " + name + ": " + detail);
                break;
            case Outcome.Ignored:
                ++counts.ignored;
                Console.WriteLine("IGNORED " + name + (string.IsNullOrEmpty(detail) ? "" : ": " + detail));
                break;
            case Outcome.Inconclusive:
                ++counts.ignored;
                Console.WriteLine("INCONCLUSIVE " + name + (string.IsNullOrEmpty(detail) ? "" : ": " + detail));
                break;
            }
        }

        static bool IsTestMethod(MethodInfo method)
        {
            return method.IsDefined(typeof(TestAttribute), false) || method.IsDefined(typeof(TestCaseAttribute), false) ||
                   method.IsDefined(typeof(TestCaseSourceAttribute), false);
        }

        // The first NUnit attribute on a type, method or parameter that this runner does not honour.
        static string UnsupportedAttribute(ICustomAttributeProvider target)
        {
            foreach (object attribute in target.GetCustomAttributes(false))
            {
                Type type = attribute.GetType();
                if (type.Namespace != "NUnit.Framework" || Array.IndexOf(SupportedAttributes, type) >= 0)
                    continue;
                return "[" + type.Name.Replace("Attribute", "") + "]";
            }
            return null;
        }

        // Every call a test method stands for: one for [Test], one per case, one per combination of [Values].
        static List<TestCall> CallsOf(Type fixture, MethodInfo method)
        {
            List<TestCall> calls = new List<TestCall>();
            ParameterInfo[] parameters = method.GetParameters();
            string refusal = UnsupportedAttribute(method);
            if (refusal == null && (!method.IsPublic || method.IsAbstract || method.IsGenericMethodDefinition))
                refusal = "a test method must be public, concrete and not generic";
            foreach (ParameterInfo parameter in parameters)
            {
                if (refusal == null)
                    refusal = UnsupportedAttribute(parameter);
            }
            if (refusal != null)
            {
                calls.Add(new TestCall { name = method.Name, setupError = refusal + (refusal.StartsWith("[") ? " is not supported by this runner" : "") });
                return calls;
            }
            IgnoreAttribute ignore = (IgnoreAttribute)Attribute.GetCustomAttribute(method, typeof(IgnoreAttribute));
            ExpectedExceptionAttribute expected = (ExpectedExceptionAttribute)Attribute.GetCustomAttribute(method, typeof(ExpectedExceptionAttribute));

            foreach (TestCaseAttribute testCase in method.GetCustomAttributes(typeof(TestCaseAttribute), false))
            {
                TestCall call = new TestCall();
                call.hasExpectedResult = testCase.HasExpectedResult;
                call.expectedResult = testCase.ExpectedResult;
                call.expectedException = testCase.ExpectedException;
                call.expectedExceptionName = testCase.ExpectedExceptionName;
                call.expectedMessage = testCase.ExpectedMessage;
                if (testCase.Ignore || testCase.Ignored)
                    call.ignoreReason = testCase.IgnoreReason ?? "";
                if (testCase.Explicit)
                    call.ignoreReason = "explicit";
                Bind(call, method, testCase.Arguments, testCase.TestName);
                calls.Add(call);
            }
            foreach (TestCaseSourceAttribute source in method.GetCustomAttributes(typeof(TestCaseSourceAttribute), false))
                AddSourceCases(calls, fixture, method, source);
            if (calls.Count == 0 && method.IsDefined(typeof(TestAttribute), false))
                AddValueCombinations(calls, method, parameters);

            foreach (TestCall call in calls)
            {
                if (ignore != null && call.ignoreReason == null)
                    call.ignoreReason = ignore.Reason ?? "";
                if (expected != null && call.expectedException == null && call.expectedExceptionName == null)
                {
                    call.expectedException = expected.ExpectedException;
                    call.expectedExceptionName = expected.ExpectedExceptionName;
                    call.expectedMessage = expected.ExpectedMessage;
                }
            }
            return calls;
        }

        static void AddSourceCases(List<TestCall> calls, Type fixture, MethodInfo method, TestCaseSourceAttribute source)
        {
            Type owner = source.SourceType ?? fixture;
            IEnumerable data = null;
            string problem = null;
            try
            {
                const BindingFlags flags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;
                object target = null;
                object value = null;
                FieldInfo field = owner.GetField(source.SourceName, flags);
                PropertyInfo property = field == null ? owner.GetProperty(source.SourceName, flags) : null;
                MethodInfo getter = field == null && property == null ? owner.GetMethod(source.SourceName, flags, null, Type.EmptyTypes, null) : null;
                bool isStatic = field != null ? field.IsStatic : property != null ? property.GetGetMethod(true).IsStatic : getter != null && getter.IsStatic;
                if (!isStatic && (field != null || property != null || getter != null))
                    target = Activator.CreateInstance(owner);
                if (field != null)
                    value = field.GetValue(target);
                else if (property != null)
                    value = property.GetValue(target, null);
                else if (getter != null)
                    value = getter.Invoke(target, null);
                else
                    problem = "the case source " + owner.Name + "." + source.SourceName + " does not exist";
                if (problem == null)
                {
                    data = value as IEnumerable;
                    if (data == null)
                        problem = "the case source " + source.SourceName + " is not enumerable";
                }
            }
            catch (Exception exception)
            {
                problem = "the case source " + source.SourceName + " failed: " + (exception is TargetInvocationException ? exception.InnerException : exception);
            }
            if (problem != null)
            {
                calls.Add(new TestCall { name = method.Name, setupError = problem });
                return;
            }
            int before = calls.Count;
            foreach (object item in data)
            {
                TestCall call = new TestCall();
                TestCaseData caseData = item as TestCaseData;
                if (caseData != null)
                {
                    call.hasExpectedResult = caseData.HasExpectedResult;
                    call.expectedResult = caseData.Result;
                    call.expectedException = caseData.ExpectedException;
                    call.expectedExceptionName = caseData.ExpectedExceptionName;
                    if (caseData.Ignored)
                        call.ignoreReason = caseData.IgnoreReason ?? "";
                    if (caseData.Explicit)
                        call.ignoreReason = "explicit";
                    Bind(call, method, caseData.Arguments, caseData.TestName);
                }
                else if (item is object[] && method.GetParameters().Length != 1)
                    Bind(call, method, (object[])item, null);
                else
                    Bind(call, method, new object[] { item }, null);
                calls.Add(call);
            }
            if (calls.Count == before)
                calls.Add(new TestCall { name = method.Name, setupError = "the case source " + source.SourceName + " has no cases" });
        }

        static void AddValueCombinations(List<TestCall> calls, MethodInfo method, ParameterInfo[] parameters)
        {
            List<object>[] values = new List<object>[parameters.Length];
            for (int i = 0; i < parameters.Length; ++i)
            {
                values[i] = new List<object>();
                ValuesAttribute attribute = (ValuesAttribute)Attribute.GetCustomAttribute(parameters[i], typeof(ValuesAttribute));
                if (attribute == null)
                {
                    calls.Add(new TestCall { name = method.Name, setupError = "the parameter " + parameters[i].Name + " has no [Values] and the method no cases" });
                    return;
                }
                foreach (object value in attribute.GetData(parameters[i]))
                    values[i].Add(value);
                if (values[i].Count == 0)
                {
                    calls.Add(new TestCall { name = method.Name, setupError = "the parameter " + parameters[i].Name + " has no values" });
                    return;
                }
            }
            // Every combination, the last parameter varying fastest, as NUnit's combinatorial order.
            int[] index = new int[parameters.Length];
            while (true)
            {
                object[] arguments = new object[parameters.Length];
                for (int i = 0; i < parameters.Length; ++i)
                    arguments[i] = values[i][index[i]];
                TestCall call = new TestCall();
                Bind(call, method, arguments, null);
                calls.Add(call);
                int position = parameters.Length - 1;
                while (position >= 0 && ++index[position] == values[position].Count)
                    index[position--] = 0;
                if (position < 0)
                    break;
            }
        }

        // Converts a case's arguments to the method's parameter types and names the call after them.
        static void Bind(TestCall call, MethodInfo method, object[] arguments, string testName)
        {
            ParameterInfo[] parameters = method.GetParameters();
            arguments = arguments ?? new object[] { null };
            List<string> shown = new List<string>();
            foreach (object argument in arguments)
                shown.Add(Show(argument));
            call.name = testName ?? (parameters.Length == 0 && arguments.Length == 0 ? method.Name : method.Name + "(" + string.Join(",", shown.ToArray()) + ")");
            if (arguments.Length != parameters.Length)
            {
                call.setupError = arguments.Length + " arguments for " + parameters.Length + " parameters";
                return;
            }
            call.arguments = new object[arguments.Length];
            for (int i = 0; i < arguments.Length; ++i)
            {
                object converted;
                if (!Convert(arguments[i], parameters[i].ParameterType, out converted))
                {
                    call.setupError = "the argument " + Show(arguments[i]) + " does not fit the parameter " + parameters[i].Name +
                                      " (" + parameters[i].ParameterType.Name + ")";
                    return;
                }
                call.arguments[i] = converted;
            }
        }

        // Attribute arguments are constants: widen numbers and name enums as NUnit does.
        static bool Convert(object value, Type type, out object converted)
        {
            converted = value;
            if (value == null)
                return !type.IsValueType || Nullable.GetUnderlyingType(type) != null;
            Type target = Nullable.GetUnderlyingType(type) ?? type;
            if (target.IsInstanceOfType(value))
                return true;
            try
            {
                if (target.IsEnum)
                {
                    converted = Enum.ToObject(target, value);
                    return true;
                }
                if (value is IConvertible && (target.IsPrimitive || target == typeof(decimal)))
                {
                    converted = System.Convert.ChangeType(value, target, System.Globalization.CultureInfo.InvariantCulture);
                    return true;
                }
            }
            catch (Exception)
            {
            }
            return false;
        }

        static bool NumbersEqual(object expected, object actual)
        {
            if (!(expected is IConvertible) || !(actual is IConvertible) || expected is string || actual is string)
                return false;
            try
            {
                return System.Convert.ToDecimal(expected) == System.Convert.ToDecimal(actual);
            }
            catch (Exception)
            {
                return false;
            }
        }

        static string Show(object value)
        {
            if (value == null)
                return "null";
            if (value is string)
                return "\"" + value + "\"";
            if (value is IFormattable)
                return ((IFormattable)value).ToString(null, System.Globalization.CultureInfo.InvariantCulture);
            return value.ToString();
        }

        // The exception a method raised, or null; nothing to call is no failure.
        static Exception Call(MethodInfo method, object instance, object[] arguments)
        {
            if (method == null)
                return null;
            return Call(() => method.Invoke(method.IsStatic ? null : instance, arguments));
        }

        static Exception Call(Action action)
        {
            try
            {
                action();
                return null;
            }
            catch (TargetInvocationException exception)
            {
                return exception.InnerException;
            }
            catch (Exception exception)
            {
                return exception;
            }
        }

        // Every method with the attribute, as NUnit orders them: set-ups of a base class before the
        // derived class's, tear-downs the other way round; by name within one class.
        static MethodInfo[] FindAllWith(MethodInfo[] methods, Type attribute, bool baseFirst)
        {
            var found = new System.Collections.Generic.List<MethodInfo>();
            foreach (MethodInfo method in methods)
            {
                if (method.IsDefined(attribute, true))
                    found.Add(method);
            }
            found.Sort((a, b) =>
            {
                int depth = Depth(a.DeclaringType) - Depth(b.DeclaringType);
                if (depth != 0)
                    return baseFirst ? depth : -depth;
                return string.CompareOrdinal(a.Name, b.Name);
            });
            return found.ToArray();
        }

        static int Depth(Type type)
        {
            int depth = 0;
            for (Type t = type.BaseType; t != null; t = t.BaseType)
                ++depth;
            return depth;
        }

        // Set-ups stop at the first failure; every tear-down runs, the first failure is kept.
        static Exception CallAll(MethodInfo[] methods, object instance, bool stopAtFailure)
        {
            Exception first = null;
            foreach (MethodInfo method in methods)
            {
                Exception failure = Call(method, instance, new object[0]);
                if (failure != null && first == null)
                    first = failure;
                if (failure != null && stopAtFailure)
                    break;
            }
            return first;
        }
    }
}
