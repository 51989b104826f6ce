using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.TestRunner
{
    // Runs the NUnit-attributed tests of an assembly: every public [Test] method of every
    // [TestFixture] class, in name order, on one fixture object per class (as NUnit does), between
    // its [TestFixtureSetUp] and [TestFixtureTearDown] and each between [SetUp] and [TearDown].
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
            RunAssembly(tests, null, out passed, out failed);
        }

        // fixtureName: only that fixture (by full name), or every fixture when null.
        static void RunAssembly(Assembly tests, string fixtureName, out int passed, out int failed)
        {
            passed = 0;
            failed = 0;
            List<Type> fixtures = new List<Type>();
            foreach (Type type in tests.GetTypes())
            {
                if (type.IsDefined(typeof(TestFixtureAttribute), false) && (fixtureName == null || type.FullName == fixtureName))
                    fixtures.Add(type);
            }
            fixtures.Sort((a, b) => string.CompareOrdinal(a.FullName, b.FullName));
            if (fixtures.Count == 0)
            {
                Console.WriteLine("FAIL: no test fixture " + (fixtureName ?? "") + " in " + tests.GetName().Name);
                ++failed;
            }
            foreach (Type fixture in fixtures)
                RunFixture(fixture, ref passed, ref failed);
        }

        static void RunFixture(Type fixture, ref int passed, ref int failed)
        {
            MethodInfo[] methods = fixture.GetMethods(BindingFlags.Public | BindingFlags.Instance);
            Array.Sort(methods, (a, b) => string.CompareOrdinal(a.Name, b.Name));
            MethodInfo setUp = FindWith(methods, typeof(SetUpAttribute));
            MethodInfo tearDown = FindWith(methods, typeof(TearDownAttribute));
            object instance = null;
            Exception fixtureFailure = Call(() => instance = Activator.CreateInstance(fixture));
            if (fixtureFailure == null)
                fixtureFailure = Call(FindWith(methods, typeof(TestFixtureSetUpAttribute)), instance);
            foreach (MethodInfo test in methods)
            {
                if (!test.IsDefined(typeof(TestAttribute), false))
                    continue;
                string name = fixture.FullName + "." + test.Name;
                Exception failure = fixtureFailure;
                if (failure == null)
                {
                    failure = Call(setUp, instance);
                    if (failure == null)
                        failure = Call(test, instance);
                    failure = failure ?? Call(tearDown, instance);
                }
                if (failure == null)
                {
                    ++passed;
                    Console.WriteLine("PASS " + name);
                }
                else
                {
                    ++failed;
                    Console.WriteLine("FAIL " + name + ": " + failure);
                }
            }
            if (instance == null)
                return;
            Exception tearDownFailure = Call(FindWith(methods, typeof(TestFixtureTearDownAttribute)), instance);
            if (tearDownFailure != null)
            {
                ++failed;
                Console.WriteLine("FAIL " + fixture.FullName + " (fixture tear-down): " + tearDownFailure);
            }
        }

        // The exception a method raised, or null; nothing to call is no failure.
        static Exception Call(MethodInfo method, object instance)
        {
            if (method == null)
                return null;
            return Call(() => method.Invoke(instance, null));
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

        static MethodInfo FindWith(MethodInfo[] methods, Type attribute)
        {
            foreach (MethodInfo method in methods)
            {
                if (method.IsDefined(attribute, true))
                    return method;
            }
            return null;
        }
    }
}
